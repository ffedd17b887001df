// EXIT and BAKTRACE.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_exit();
CellRef lisp_baktrace();

}  // namespace korva
