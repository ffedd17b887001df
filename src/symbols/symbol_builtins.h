// Built-ins that undo variables and functions.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_makunbound();   // MAKUNBOUND symbol
CellRef lisp_fmakunbound();  // FMAKUNBOUND symbol

}  // namespace korva
