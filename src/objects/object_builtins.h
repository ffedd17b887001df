// The built-ins of the object system and of structures, for the
// PrimitiveTable.
#pragma once

#include "heap/cell.h"

namespace korva {

// Methods of CLASS (rows 10-12) and OBJECT (rows 13-16).
CellRef class_new();
CellRef class_isnew();
CellRef class_answer();
CellRef object_isnew();
CellRef object_class_of();
CellRef object_show();
CellRef object_prin1();

CellRef lisp_send();
CellRef lisp_send_super();

CellRef lisp_defstruct();
CellRef lisp_struct_type_p();
CellRef lisp_make_struct();
CellRef lisp_copy_struct();
CellRef lisp_struct_ref();
CellRef lisp_struct_set();

}  // namespace korva
