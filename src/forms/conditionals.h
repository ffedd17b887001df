// Conditionals and sequencing.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_cond();
CellRef lisp_case();
CellRef lisp_if();
CellRef lisp_when();
CellRef lisp_unless();
CellRef lisp_and();
CellRef lisp_or();
CellRef lisp_progn();
CellRef lisp_prog1();
CellRef lisp_prog2();

}  // namespace korva
