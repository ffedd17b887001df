// Function objects and quoting: FUNCTION, COMPLEMENT, LAMBDA,
// GET-LAMBDA-EXPRESSION and BACKQUOTE.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_function();
CellRef lisp_complement();
CellRef lisp_lambda();
CellRef lisp_get_lambda_expression();
CellRef lisp_backquote();

// The backquote template walk: COMMA and COMMA-AT forms are replaced by
// their values, everything else is copied.
CellRef fill_template(CellRef x);

}  // namespace korva
