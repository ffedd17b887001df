// The built-ins that reach the evaluator directly: EVAL, APPLY, FUNCALL,
// VALUES, and the shared handler of QUOTE and IDENTITY.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_eval();
CellRef lisp_apply();
CellRef lisp_funcall();
CellRef lisp_values();
CellRef lisp_quote();

}  // namespace korva
