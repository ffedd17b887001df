// Macro expansion.
#include "core/arg_stack.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/vector_space.h"

namespace korva {

// Only a closure whose slot 1 is sym::macro counts; otherwise false and *expansion is left
// untouched. The arguments go into a frame unevaluated, the closure is applied to them and the
// frame is popped, with the closure protected meanwhile.
bool expand_macro_once(CellRef function, CellRef arguments, CellRef* expansion) {
    if (type_byte(function) != Closure || slot(function, 1) != sym::macro) return false;
    ProtectGuard guard(function);
    int n = push_quoted_args(function, arguments);
    *expansion = apply_closure(function, n, frame_args(arg_stack.frame));
    pop_arg_frame();
    return true;
}

namespace {

// A symbol's macro: the innermost FLET/LABELS/MACROLET binding, else its
// global definition.
CellRef macro_function_of(CellRef symbol) {
    // FunctionEnvironment is a list of frames, each a list of (name . function) pairs searched
    // innermost first. A local function binding of the name is also returned, and
    // expand_macro_once then rejects it, so it hides a global macro of the same name.
    for (CellRef frame = FunctionEnvironment; consp(frame); frame = cdr(frame))
        for (CellRef p = car(frame); consp(p); p = cdr(p))
            if (car(car(p)) == symbol) return cdr(car(p));
    return slot(symbol, 1);
}

}  // namespace

// Expands the head again until it is no longer a macro call; current stays protected because each
// expansion runs Lisp code.
CellRef expand_macros(CellRef form) {
    Protected current(form);
    for (;;) {
        if (!consp(current) || type_byte(car(current)) != Symbol || car(current) == NIL) return current;
        CellRef expansion;
        if (!expand_macro_once(macro_function_of(car(current)), cdr(current), &expansion)) return current;
        current = expansion;
    }
}

}  // namespace korva
