// Binding forms: LET, LET*, PROGV, FLET, LABELS, MACROLET, and the binding
// routine they share with PROG and the DO family.
#pragma once

#include "heap/cell.h"

namespace korva {

// Binds the variables of a binding list in a new frame of the
// LexicalEnvironment (specials dynamically). In parallel mode every initial
// value is computed in the outer environment before anything is bound; in
// sequential mode each sees the bindings before it. The new frame is left
// pushed; the caller restores the environment and the dynamic bindings. An
// exit out of an initial value form is left in flight.
void bind_variables(CellRef bindings, bool parallel);

CellRef lisp_let();
CellRef lisp_let_star();
CellRef lisp_progv();
CellRef lisp_flet();
CellRef lisp_labels();
CellRef lisp_macrolet();

}  // namespace korva
