// PROG, PROG*, LOOP and the DO family.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_prog();
CellRef lisp_prog_star();
CellRef lisp_loop();
CellRef lisp_do();
CellRef lisp_do_star();
CellRef lisp_dolist();
CellRef lisp_dotimes();

}  // namespace korva
