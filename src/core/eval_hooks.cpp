/*
 * Runs the user's *EVALHOOK* or *APPLYHOOK* function in place of a normal evaluation or call. Both
 * paths build a two-argument ArgFrame for the hook through call_hook and apply it with the public
 * apply_frame, so an exit still in flight leaves as the exception.
 */
#include "core/eval_hooks.h"

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

// Calls the hook with two arguments while both hooks are bound to NIL, so the
// hook's own evaluations are not hooked.
CellRef call_hook(CellRef hook, CellRef first, CellRef second) {
    ProtectGuard guard(first, second);
    CellRef* base = open_frame(hook);
    push_arg(first);
    push_arg(second);
    close_frame(base, 2);
    // The mark lets undo_dynamic_bindings drop exactly the two bindings made here once the hook
    // returns.
    CellRef mark = DynamicBindings;
    bind_special(sym::evalhook, NIL);
    bind_special(sym::applyhook, NIL);
    CellRef result = apply_frame(2);
    undo_dynamic_bindings(mark);
    return result;
}

}  // namespace

CellRef call_evalhook(CellRef form) {
    realize_deferred_markers();
    ProtectGuard guard(form);
    // The evalhook receives the form and a cons of the current lexical and function environments.
    Protected environment(make_cons(LexicalEnvironment, FunctionEnvironment));
    return call_hook(slot(sym::evalhook, 0), form, environment);
}

CellRef call_applyhook(CellRef function, CellRef argument_forms) {
    ProtectGuard guard(function, argument_forms);
    Protected values, tail;
    // The argument forms are evaluated in order with eval_form and the values are gathered into a
    // protected fresh list. tail keeps the last cell, so each append takes constant time.
    for (Protected p(argument_forms); consp(p); p = cdr(p)) {
        CellRef cell = make_cons(eval_form(car(p)), NIL);
        if (values == NIL)
            values = cell;
        else
            set_cdr(tail, cell);
        tail = cell;
    }
    // The applyhook gets the function object and the list of evaluated arguments, not the forms.
    return call_hook(slot(sym::applyhook, 0), function, values);
}

}  // namespace korva
