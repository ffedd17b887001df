// Assignment of variables and places: SETQ, PSETQ, SETF, PSETF and the
// place-storing routine that structure accessors rely on too.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_setq();
CellRef lisp_psetq();
CellRef lisp_setf();
CellRef lisp_psetf();

// Stores the value into a place form that is a list, evaluating the place's
// sub-forms.
void set_place(CellRef place, CellRef value);

}  // namespace korva
