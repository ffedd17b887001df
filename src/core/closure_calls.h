// Running a closure: its environment, its parameters, its body and, for a
// named closure, the block of its name. Inline, so that the evaluator's call
// of a closure is one native frame.
#pragma once

#include "core/context.h"
#include "core/eval_inner.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

// The general binding of a lambda list of required parameters only, into the
// innermost lexical frame.
void bind_required(CellRef parameters, int n, const CellRef* arguments);

// The closure's environment when its n required parameters are all
// lexical and take the n arguments, made without a collection; NIL when
// bind_required must do it (too few or too many arguments, a special or
// constant parameter, not enough free cells at hand).
inline CellRef quick_required_environment(CellRef parameters, int n, const CellRef* arguments,
                                          CellRef outer_environment) {
    int count = 0;
    for (CellRef p = parameters; consp(p); p = cdr(p), ++count)
        if (symbol_flags(car(p)) != 0) return NIL;
    long cells = 2L * n + 1;
    if (count != n || !free_cells_at_hand(cells)) return NIL;
    heap.free_cells -= cells;
    CellRef frame = NIL;
    const CellRef* argument = arguments;
    for (CellRef p = parameters; consp(p); p = cdr(p))
        frame = take_free_cons(take_free_cons(car(p), *argument++), frame);
    return take_free_cons(frame, outer_environment);
}

// Makes the closure's environment and binds its parameters; the caller has
// saved its own environments. The slots are the closure's, read before
// anything allocates (the block may move then). Init forms may leave an exit
// in flight.
inline CellRef enter_closure(CellRef closure, const CellRef* slots, int n, CellRef* arguments,
                             CellRef outer_environment) {
    CellRef parameters = slots[2], body = slots[7];
    bool required_only = (slots[3] | slots[4] | slots[5] | slots[6]) == NIL;
    FunctionEnvironment = slots[9];
    if (required_only) {
        CellRef environment = quick_required_environment(parameters, n, arguments, outer_environment);
        if (environment != NIL) [[likely]] {
            LexicalEnvironment = environment;
            return body;
        }
    }
    LexicalEnvironment = make_cons(NIL, outer_environment);
    if (required_only)
        bind_required(parameters, n, arguments);
    else
        bind_lambda_list_inner(closure, n, arguments);
    return body;
}

// A body of one form is that form's evaluation; an empty body is NIL with
// one value.
inline CellRef eval_closure_body(CellRef body) {
    if (consp(body) && !consp(cdr(body))) return eval_inner(car(body));
    return eval_body_inner(body);
}

// Binds and runs the closure; the outer environment is the closure's own
// when none is given. The caller keeps the closure and the outer environment
// reachable.
[[gnu::always_inline]] inline CellRef run_closure_call(CellRef closure, int n, CellRef* arguments,
                                                       const CellRef* outer_environment) {
    const CellRef* slots = slots_of(closure);
    CellRef outer = outer_environment ? *outer_environment : slots[8];
    if (slots[0] == NIL) {
        CellRef mark = DynamicBindings;  // stays reachable as the tail of the bindings
        Protected saved_lexical(LexicalEnvironment), saved_function(FunctionEnvironment);
        CellRef body = enter_closure(closure, slots, n, arguments, outer);
        if (exit_pending()) return NIL;
        CellRef result = eval_closure_body(body);
        if (exit_pending()) return NIL;
        LexicalEnvironment = saved_lexical;
        FunctionEnvironment = saved_function;
        if (DynamicBindings != mark) undo_dynamic_bindings(mark);
        return result;
    }
    // A named closure's body runs inside a block of its name, whose frame
    // also keeps the caller's environments. Written out rather than through
    // ContextFrame::catch_exits: on this path the compiler's code for the
    // lambda cost 6% more instructions on a recursive benchmark.
    ContextFrame block(ReturnTarget, slots[0]);
    CellRef result;
    try {
        CellRef body = enter_closure(closure, slots, n, arguments, outer);
        if (exit_pending()) return NIL;
        block.defer_block_marker();
        result = eval_closure_body(body);
        if (exit_pending()) {
            if (!block.takes_exit()) return NIL;
            result = unwind_value;
        }
    } catch (const Unwind& u) {
        if (!block.resumes(u)) throw;
        result = unwind_value;
    }
    block.restore_environments();
    return result;
}

}  // namespace korva
