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
    return eval_form(form);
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
    return_to_block(name, value);
}

CellRef lisp_return() {
    CellRef value = optional_value_form();
    return_to_block(NIL, value);
}

CellRef lisp_catch() {
    Protected tag(eval_form(next_arg()));
    FormSpan body = take_remaining_forms();
    ContextFrame catcher(ThrowTarget, tag);
    try {
        return eval_span(body);
    } catch (const Unwind& u) {
        if (!catcher.resumes(u)) throw;
        return unwind_value;
    }
}

CellRef lisp_throw() {
    Protected tag(eval_form(next_arg()));
    CellRef value = optional_value_form();
    throw_to_tag(tag, value);
}

namespace {

// Keeps the values of the protected form on the ArgStack while the cleanup
// forms run.
void run_cleanup_keeping_values(FormSpan cleanup) {
    CellRef* saved_top = arg_stack.top;
    int count = MultipleValues.count;
    for (int i = 0; i < count; ++i) push_arg(MultipleValues.values[i]);
    for (int i = 0; i < cleanup.count; ++i) eval_form(cleanup.at[i]);
    for (int i = 0; i < count; ++i) MultipleValues.values[i] = saved_top[i];
    MultipleValues.count = count;
    arg_stack.top = saved_top;
}

}  // namespace

CellRef lisp_unwind_protect() {
    CellRef form = next_arg();
    FormSpan cleanup = take_remaining_forms();
    Protected result;
    Protected pending_value;
    PendingExit pending;
    bool exiting = false;
    ContextFrame interceptor(Interceptor, NIL);
    try {
        result = eval_form(form);
    } catch (const Unwind& u) {
        if (!interceptor.resumes(u)) throw;
        // Cleanup forms may stop exits of their own; keep this one aside.
        pending = pending_exit;
        pending_value = pending.value;
        exiting = true;
    }
    interceptor.pop();
    run_cleanup_keeping_values(cleanup);
    if (exiting) {
        pending_exit = pending;
        pending_exit.value = pending_value;
        continue_pending_exit(interceptor);
    }
    return result;
}

CellRef lisp_errset() {
    CellRef form = next_arg();
    CellRef print_flag = more_args() ? next_arg() : sym::t;
    check_no_more_args();
    ContextFrame trap(ErrorTrap, print_flag);
    try {
        Protected value(eval_form(form));
        return make_cons(value, NIL);
    } catch (const Unwind& u) {
        if (!trap.resumes(u)) throw;
        return NIL;
    }
}

}  // namespace korva
