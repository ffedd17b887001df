// The text screen's built-ins.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_goto_xy();
CellRef lisp_cls();
CellRef lisp_cleol();

}  // namespace korva
