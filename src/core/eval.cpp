#include "core/eval.h"

#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval_hooks.h"
#include "core/macro_shortcuts.h"
#include "core/native_stack.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "core/trace.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "symbols/variables.h"

namespace korva {

int break_countdown = 0;
void (*poll_break_keys)() = nullptr;

void bad_function(CellRef function) { error_with_arg("bad function", function); }

namespace {

inline bool hook_set(CellRef hook_symbol) { return slot(hook_symbol, 0) != NIL; }

bool traced(CellRef symbol) {
    for (CellRef p = slot(sym::tracelist, 0); consp(p); p = cdr(p))
        if (car(p) == symbol) return true;
    return false;
}

// Calls a SUBR or FSUBR on the innermost frame's n arguments.
CellRef call_builtin(CellRef function, int n) {
    ArgCursorGuard cursor;
    arg_cursor = frame_args(arg_stack.frame);
    args_remaining = n;
    CellRef result = handler_of(function)();
    if (!passes_values(function)) set_one_value(result);
    return result;
}

CellRef closure_from_lambda(CellRef form) {
    if (!consp(cdr(form)) || car(form) != sym::lambda) bad_function(form);
    return make_closure(NIL, sym::lambda, car(cdr(form)), cdr(cdr(form)), LexicalEnvironment, FunctionEnvironment);
}

CellRef eval_atom(CellRef form) {
    if (type_byte(form) == Symbol) return set_one_value(symbol_value(form));
    return set_one_value(form);
}

CellRef call_subr_form(CellRef function, CellRef arguments, CellRef trace_name) {
    int n = push_evaluated_args(function, arguments);
    if (trace_name != NIL) trace_entry(trace_name, frame_args(arg_stack.frame), n);
    CellRef result = call_builtin(function, n);
    if (trace_name != NIL) trace_exit(trace_name);
    pop_arg_frame();
    return result;
}

CellRef call_closure_form(CellRef function, CellRef arguments, CellRef trace_name) {
    int n = push_evaluated_args(function, arguments);
    if (trace_name != NIL) trace_entry(trace_name, frame_args(arg_stack.frame), n);
    CellRef result = apply_closure(function, n, frame_args(arg_stack.frame));
    if (trace_name != NIL) trace_exit(trace_name);
    pop_arg_frame();
    return result;
}

CellRef expand_and_eval(CellRef form, CellRef function, CellRef arguments) {
    switch (macro_shortcut(function, arguments)) {
        case MacroShortcut::Skip: return set_one_value(NIL);
        case MacroShortcut::EvaluateSecond: return eval_form(car(cdr(arguments)));
        case MacroShortcut::None: break;
    }
    Protected expansion;
    expand_macro_once(function, arguments, &expansion.value);
    if (slot(sym::displace_macros, 0) != NIL && consp(expansion)) {
        set_car(form, car(expansion));
        set_cdr(form, cdr(expansion));
    }
    return eval_form(expansion);
}

}  // namespace

CellRef eval_form(CellRef form) {
    tick_break_countdown();
    if (hook_set(sym::evalhook)) return call_evalhook(form);
    return consp(form) ? eval_cons_form(form) : eval_atom(form);
}

CellRef eval_form_unhooked(CellRef form) { return consp(form) ? eval_cons_form(form) : eval_atom(form); }

CellRef eval_cons_form(CellRef form) {
    check_native_stack();
    ProtectGuard form_guard(form);
    Protected function(car(form));
    Protected arguments(cdr(form));
    CellRef trace_name = NIL;
    if (function == NIL) bad_function(NIL);
    if (type_byte(function) == Symbol) {
        if (traced(function)) trace_name = function;
        function = symbol_function(function);
    }
    ProtectGuard trace_guard(trace_name);
    for (;;) {
        switch (type_byte(function)) {
            case Subr:
                if (hook_set(sym::applyhook)) return call_applyhook(function, arguments);
                return call_subr_form(function, arguments, trace_name);
            case FSubr: {
                int n = push_quoted_args(function, arguments);
                CellRef result = call_builtin(function, n);
                pop_arg_frame();
                return result;
            }
            case Cons:
                function = closure_from_lambda(function);
                continue;
            case Closure:
                if (slot(function, 1) == sym::macro) return expand_and_eval(form, function, arguments);
                if (hook_set(sym::applyhook)) return call_applyhook(function, arguments);
                return call_closure_form(function, arguments, trace_name);
            default:
                bad_function(function);
        }
    }
}

int push_evaluated_args(CellRef function, CellRef forms) {
    Protected rest(forms);
    CellRef* base = open_frame(function);
    int n = 0;
    for (; consp(rest); rest = cdr(rest)) {
        push_arg(eval_form(car(rest)));
        ++n;
    }
    close_frame(base, n);
    return n;
}

int push_quoted_args(CellRef function, CellRef list) {
    CellRef* base = open_frame(function);
    int n = 0;
    for (CellRef p = list; consp(p); p = cdr(p)) {
        push_arg(car(p));
        ++n;
    }
    close_frame(base, n);
    return n;
}

CellRef apply_frame(int n) {
    CellRef* base = arg_stack.frame;
    CellRef function = base[1];
    if (function == NIL) bad_function(NIL);
    if (type_byte(function) == Symbol) {
        while (slot(function, 1) == UnboundMarker)
            continuable_error("try evaluating symbol again", "unbound function", function);
        base[1] = function = slot(function, 1);
    }
    if (type_byte(function) == Cons) base[1] = function = closure_from_lambda(function);
    CellRef result;
    switch (type_byte(function)) {
        case Subr: result = call_builtin(function, n); break;
        case Closure:
            if (slot(function, 1) != sym::lambda) bad_function(function);
            result = apply_closure(function, n, frame_args(base));
            break;
        default: bad_function(function);
    }
    pop_arg_frame();
    return result;
}

CellRef eval_body(CellRef forms) {
    Protected rest(forms);
    CellRef result = set_one_value(NIL);
    for (; consp(rest); rest = cdr(rest)) result = eval_form(car(rest));
    return result;
}

}  // namespace korva
