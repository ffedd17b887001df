/*
 * Implements the built-ins EVAL, APPLY, FUNCALL, VALUES and QUOTE, which read their arguments
 * through arg_cursor and args_remaining. APPLY and FUNCALL copy the callee and its arguments into
 * a new ArgFrame, mark their own arguments as used up, and hand the frame to apply_frame_inner.
 */
#include "core/eval_builtins.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/eval_inner.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"

namespace korva {

// EVAL, APPLY and FUNCALL return straight after the call they make, so an
// exit out of it may go on in flight through them.
CellRef lisp_eval() {
    CellRef form = next_arg();
    check_no_more_args();
    // Both environments are kept under protection and set to NIL, so the form is evaluated at top
    // level and not in the caller's lexical scope. They are put back before returning, even with
    // an exit in flight.
    Protected lexical(LexicalEnvironment), function(FunctionEnvironment);
    LexicalEnvironment = NIL;
    FunctionEnvironment = NIL;
    CellRef result = eval_inner(form);
    LexicalEnvironment = lexical;
    FunctionEnvironment = function;
    return result;
}

CellRef lisp_apply() {
    // For (APPLY F 1 '(2 3)), args_remaining is 3, spread_count is 1, and the frame gets 1, 2 and
    // 3, so n is 3.
    if (args_remaining < 2) error_no_arg("too few arguments");
    CellRef* spread = arg_cursor + 1;
    int spread_count = args_remaining - 2;
    CellRef list = arg_cursor[args_remaining - 1];
    if (!listp(list)) error_no_arg("last argument must be a list");
    CellRef* base = open_frame(arg_cursor[0]);
    int n = 0;
    for (int i = 0; i < spread_count; ++i, ++n) push_arg(spread[i]);
    for (CellRef p = list; consp(p); p = cdr(p), ++n) push_arg(car(p));
    close_frame(base, n);
    // All of this built-in's own arguments are marked as consumed before the call, because the
    // callee reads only its new frame.
    arg_cursor += args_remaining;
    args_remaining = 0;
    return apply_frame_inner(n);
}

CellRef lisp_funcall() {
    CellRef function = next_arg();
    CellRef* base = open_frame(function);
    int n = args_remaining;
    for (int i = 0; i < n; ++i) push_arg(arg_cursor[i]);
    close_frame(base, n);
    arg_cursor += n;
    args_remaining = 0;
    return apply_frame_inner(n);
}

CellRef lisp_values() {
    // More than MaxMultipleValues is refused before anything is copied. Zero values give a count
    // of 0 with NIL as the primary result.
    if (args_remaining > MaxMultipleValues) error_no_arg("too many values ");
    int n = args_remaining;
    for (int i = 0; i < n; ++i) MultipleValues.values[i] = arg_cursor[i];
    MultipleValues.count = n;
    arg_cursor += n;
    args_remaining = 0;
    return n > 0 ? MultipleValues.values[0] : NIL;
}

CellRef lisp_quote() {
    CellRef x = next_arg();
    check_no_more_args();
    return x;
}

}  // namespace korva
