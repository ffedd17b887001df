// The type names that TYPE-OF gives and TYPEP and COERCE accept.
#pragma once

#include "heap/cell.h"

namespace korva {

// The type code a type name stands for (LIST and CONS both mean CONS);
// false for a symbol that names no type code.
bool type_code_named(CellRef name, CellType* code);
// The type code as the type functions see it: NIL counts as a CONS.
CellType list_aware_type(CellRef object);

CellRef lisp_type_of();

}  // namespace korva
