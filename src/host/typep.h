// TYPEP: type specifiers, from type names to AND/OR/NOT/SATISFIES/MEMBER/OBJECT.
#pragma once

#include "heap/cell.h"

namespace korva {

// Whether the object is of the type; "bad type specifier" for a
// specifier of no known form.
bool object_has_type(CellRef object, CellRef specifier);

CellRef lisp_typep();

}  // namespace korva
