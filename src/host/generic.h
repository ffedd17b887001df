// GENERIC: a shallow copy, which also shows the slots of any vector-like object.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_generic();

}  // namespace korva
