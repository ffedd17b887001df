// The checks and stores of DEFCONSTANT, DEFPARAMETER and DEFVAR, for the
// special forms that evaluate their value forms and then call these.
#pragma once

#include "heap/cell.h"

namespace korva {

// DEFCONSTANT once its value form is evaluated: "can't redefine NIL", "can't
// make special variable into a constant", the redefinition warning when a
// constant changes its value, then the symbol becomes that constant.
void establish_constant(CellRef symbol, CellRef value);

// DEFPARAMETER once its value form is evaluated (check_not_constant first):
// the global value is stored, whatever lexical binding is in force, and the
// symbol becomes special.
void define_parameter(CellRef symbol, CellRef value);

// DEFVAR: fails for a constant; true when the value form must be evaluated
// and passed to define_parameter, false when the symbol already has a global
// value (it has then been made special).
bool defvar_needs_value(CellRef symbol);

}  // namespace korva
