// Macros of portable Common Lisp code whose expansion the evaluator knows:
// the library defines DECLARE and THE as macros, and expanding them at every
// evaluation would make declared code slower than the same code undeclared.
#pragma once

#include "heap/cell.h"

namespace korva {

enum class MacroShortcut {
    None,            // expand the macro as usual
    Skip,            // a declaration: the form's value is NIL
    EvaluateSecond,  // (THE type form): the form's values
};

MacroShortcut macro_shortcut(CellRef macro, CellRef arguments);

}  // namespace korva
