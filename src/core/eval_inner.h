// The evaluator's own entry points. Unlike eval_form and apply_frame they may
// return with an exit in flight (exit_pending(), core/context.h): the caller
// checks after every call and returns at once, whatever it returns, until the
// owner of the target frame takes the exit. Non-local exits thus travel as
// returned values instead of exceptions. Only the evaluator, closures and the
// special forms use these; everything else calls the public entry points of
// core/eval.h, which raise an exit still in flight as the exception.
#pragma once

#include "core/context.h"
#include "core/eval.h"
#include "core/eval_hooks.h"
#include "core/system_symbols.h"
#include "core/watched_values.h"
#include "heap/vector_space.h"
#include "symbols/variables.h"

namespace korva {

CellRef eval_cons_inner(CellRef form);
CellRef eval_atom(CellRef form);
CellRef apply_frame_inner(int n);
CellRef apply_closure_inner(CellRef closure, int n, CellRef* arguments);
CellRef run_closure_inner(CellRef closure, int n, CellRef* arguments, CellRef outer_environment);
// Binds the lambda list; init forms may leave an exit in flight.
void bind_lambda_list_inner(CellRef closure, int n, CellRef* arguments);
// The values of the forms pushed in a new ArgFrame; -1 when an exit is in
// flight (the frame is then left half built for the target to discard).
int push_evaluated_args_inner(CellRef function, CellRef forms);
CellRef eval_body_inner(CellRef forms);

inline bool evalhook_set() { return (watched_values & EvalHookSet) != 0; }

inline CellRef eval_unhooked_inner(CellRef form) { return consp(form) ? eval_cons_inner(form) : eval_atom(form); }

inline CellRef eval_inner(CellRef form) {
    tick_break_countdown();
    if (evalhook_set()) [[unlikely]] return call_evalhook(form);
    return eval_unhooked_inner(form);
}

// eval_inner for an argument of a call: the callee sets the multiple values
// (a built-in's result or a closure's body), so an atom leaves them alone.
inline CellRef eval_arg_inner(CellRef form) {
    tick_break_countdown();
    if (evalhook_set()) [[unlikely]] return call_evalhook(form);
    if (consp(form)) return eval_cons_inner(form);
    return type_byte(form) == Symbol ? symbol_value(form) : form;
}

}  // namespace korva
