#include "forms/exits.h"

#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "forms/form_support.h"

namespace korva {

namespace {

// The optional value form of RETURN-FROM and THROW; NIL as one value without.
CellRef optional_value_form() {
    if (!more_args()) return set_one_value(NIL);
    CellRef form = next_arg();
    check_no_more_args();
    return eval_inner(form);
}

}  // namespace

CellRef lisp_block() {
    CellRef name = next_symbol_arg();
    FormSpan body = take_remaining_forms();
    return run_in_block(name, [body] { return eval_span(body); });
}

CellRef lisp_return_from() {
    CellRef name = next_symbol_arg();
    CellRef value = optional_value_form();
    if (exit_pending()) return NIL;
    ExitTarget target = find_block_target(name);
    start_exit(target.frame, target.code, value);
    return NIL;
}

CellRef lisp_return() {
    CellRef value = optional_value_form();
    if (exit_pending()) return NIL;
    ExitTarget target = find_block_target(NIL);
    start_exit(target.frame, target.code, value);
    return NIL;
}

CellRef lisp_catch() {
    Protected tag(eval_inner(next_arg()));
    if (exit_pending()) return NIL;
    FormSpan body = take_remaining_forms();
    ContextFrame catcher(ThrowTarget, tag);
    return catcher.catch_exits([&] { return eval_span(body); });
}

CellRef lisp_throw() {
    Protected tag(eval_inner(next_arg()));
    if (exit_pending()) return NIL;
    CellRef value = optional_value_form();
    if (exit_pending()) return NIL;
    ExitTarget target = find_catch_target(tag);
    start_exit(target.frame, target.code, value);
    return NIL;
}

namespace {

// Keeps the values of the protected form on the ArgStack while the cleanup
// forms run. An exit out of a cleanup form is left in flight.
void run_cleanup_keeping_values(FormSpan cleanup) {
    CellRef* saved_top = arg_stack.top;
    int count = MultipleValues.count;
    for (int i = 0; i < count; ++i) push_arg(MultipleValues.values[i]);
    for (int i = 0; i < cleanup.count; ++i) {
        eval_inner(cleanup.at[i]);
        if (exit_pending()) return;
    }
    for (int i = 0; i < count; ++i) MultipleValues.values[i] = saved_top[i];
    MultipleValues.count = count;
    arg_stack.top = saved_top;
}

}  // namespace

// An exit passing through, as a value or as an exception, is held while the
// cleanup forms run in the state of this frame, then sent on as a value. An
// exit or an error out of the cleanup forms abandons it.
CellRef lisp_unwind_protect() {
    CellRef form = next_arg();
    FormSpan cleanup = take_remaining_forms();
    Protected result;
    Protected held_value;
    ExitInFlight held;
    ContextFrame interceptor(Interceptor, NIL);
    try {
        result = eval_inner(form);
        if (exit_pending()) {
            held = suspend_exit();
            held_value = unwind_value;
            interceptor.restore_state();
        }
    } catch (const Unwind& u) {
        if (!interceptor.resumes(u)) throw;
        held = ExitInFlight{pending_exit.target, pending_exit.code};
        held_value = pending_exit.value;
    }
    interceptor.pop();
    run_cleanup_keeping_values(cleanup);
    if (exit_pending()) return NIL;
    if (held.target) start_exit(held.target, held.code, held_value);
    return result;
}

CellRef lisp_errset() {
    CellRef form = next_arg();
    CellRef print_flag = more_args() ? next_arg() : sym::t;
    check_no_more_args();
    ContextFrame trap(ErrorTrap, print_flag);
    try {
        Protected value(eval_inner(form));
        // An error trapped here comes as an exit in flight when an
        // UNWIND-PROTECT passed it on.
        if (exit_pending()) {
            trap.takes_exit();
            return NIL;
        }
        return make_cons(value, NIL);
    } catch (const Unwind& u) {
        if (!trap.resumes(u)) throw;
        return NIL;
    }
}

}  // namespace korva
