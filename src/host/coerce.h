// COERCE: conversions between sequences, numbers and characters.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef coerce_object(CellRef object, CellRef type_name);
CellRef lisp_coerce();

}  // namespace korva
