#include "core/eval.h"

#include "core/eval_inner.h"

#include "core/arg_stack.h"
#include "core/closure_calls.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval_hooks.h"
#include "core/inline_builtins.h"
#include "core/macro_shortcuts.h"
#include "core/native_stack.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "core/tail_forms.h"
#include "forms/conditionals.h"
#include "core/trace.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "symbols/variables.h"

namespace korva {

int break_countdown = 0;
void (*poll_break_keys)() = nullptr;

void bad_function(CellRef function) { error_with_arg("bad function", function); }

void poll_break_keys_now() {
    break_countdown = 1000;
    refresh_watched_values();
    if (poll_break_keys) poll_break_keys();
}

namespace {

inline bool applyhook_set() { return (watched_values & ApplyHookSet) != 0; }

bool traced(CellRef symbol) { return memq(symbol, slot(sym::tracelist, 0)); }

// Calls a SUBR or FSUBR on the innermost frame's n arguments.
inline CellRef call_builtin(CellRef function, int n) {
    ArgCursorGuard cursor;
    arg_cursor = frame_args(arg_stack.frame);
    args_remaining = n;
    CellRef result = handler_of(function)();
    if (!passes_values(function) && !exit_pending()) set_one_value(result);
    return result;
}

CellRef closure_from_lambda(CellRef form) {
    if (!consp(cdr(form)) || car(form) != sym::lambda) bad_function(form);
    return make_closure(NIL, sym::lambda, car(cdr(form)), cdr(cdr(form)), LexicalEnvironment, FunctionEnvironment);
}

// Evaluates the argument forms into the frame just opened at base; -1 when
// an exit is in flight (the frame is then left half built for the target to
// discard). The forms not yet evaluated stay reachable from the open frame.
[[gnu::always_inline]] inline int eval_args_into_frame(CellRef* base, CellRef forms) {
    int n = 0;
    for (CellRef rest = forms; consp(rest); rest = cdr(rest)) {
        hold_forms_in_open_frame(base, rest);
        CellRef value = eval_arg_inner(car(rest));
        if (exit_pending()) return -1;
        push_arg(value);
        ++n;
    }
    return n;
}

// The general end of a SUBR call whose arguments are in the frame at base.
[[gnu::noinline]] CellRef call_subr_on_frame(CellRef function, CellRef* base, int n, CellRef trace_name) {
    close_frame(base, n);
    if (trace_name != NIL) trace_entry(trace_name, frame_args(base), n);
    CellRef result = call_builtin(function, n);
    if (exit_pending()) return NIL;
    if (trace_name != NIL) trace_exit(trace_name);
    pop_arg_frame();
    return result;
}

CellRef call_subr_form(CellRef function, CellRef arguments, CellRef trace_name) {
    CellRef* base = open_frame(function);
    int n = eval_args_into_frame(base, arguments);
    if (n < 0) return NIL;
    return call_subr_on_frame(function, base, n, trace_name);
}

// An untraced SUBR call with its first `held` argument values already
// evaluated: the rest are evaluated into a frame, and an inline built-in
// may still be answered without its handler.
[[gnu::noinline]] CellRef finish_subr_form(CellRef function, const CellRef* held, int count, CellRef forms) {
    CellRef* base = open_frame(function);
    for (int i = 0; i < count; ++i) push_arg(held[i]);
    int n = eval_args_into_frame(base, forms);
    if (n < 0) return NIL;
    n += count;
    InlineOp op = inline_op(function);
    if (op != InlineOp::None && n == inline_arity(op)) {
        CellRef result;
        if (compute_inline(op, frame_args(base), &result)) {
            arg_stack.top = base;
            return set_one_value(result);
        }
    }
    return call_subr_on_frame(function, base, n, NIL);
}

// An atom evaluated as an argument: false when the general path must do it
// (an unbound variable, whose error may run anything).
inline bool atom_argument(CellRef form, CellRef* value) {
    *value = type_byte(form) == Symbol ? lookup_value(form) : form;
    return *value != UnboundMarker;
}

// The common SUBR call: untraced, so an inline built-in whose arguments are
// one form, or two atoms, is answered with its values in locals; nothing
// else can run between their evaluation and the answer, so they need no
// protection. Every other case evaluates into a frame as usual.
[[gnu::always_inline]] inline CellRef call_untraced_subr_form(CellRef function, CellRef arguments) {
    InlineOp op = inline_op(function);
    if (op == InlineOp::None || !consp(arguments)) return finish_subr_form(function, nullptr, 0, arguments);
    CellRef values[2];
    CellRef first = car(arguments), rest = cdr(arguments);
    if (inline_arity(op) == 1) {
        if (rest != NIL) return finish_subr_form(function, nullptr, 0, arguments);
        values[0] = eval_arg_inner(first);
        if (exit_pending()) return NIL;
    } else {
        if (consp(first) || !consp(rest) || cdr(rest) != NIL)
            return finish_subr_form(function, nullptr, 0, arguments);
        tick_break_countdown();
        // An atom evaluated twice (here and on the general path) shows no
        // difference but one more tick of the countdown.
        if (evalhook_set() || !atom_argument(first, &values[0])) [[unlikely]]
            return finish_subr_form(function, nullptr, 0, arguments);
        CellRef second = car(rest);
        if (consp(second)) return finish_subr_form(function, values, 1, rest);
        tick_break_countdown();
        if (evalhook_set() || !atom_argument(second, &values[1])) [[unlikely]]
            return finish_subr_form(function, values, 1, rest);
    }
    CellRef result;
    if (compute_inline(op, values, &result)) [[likely]]
        return set_one_value(result);
    return finish_subr_form(function, values, inline_arity(op), NIL);
}

inline int push_forms(CellRef function, CellRef list) {
    CellRef* base = open_frame(function);
    int n = 0;
    for (CellRef p = list; consp(p); p = cdr(p)) {
        push_arg(car(p));
        ++n;
    }
    close_frame(base, n);
    return n;
}

CellRef call_fsubr_form(CellRef function, CellRef arguments) {
    int n = push_forms(function, arguments);
    CellRef result = call_builtin(function, n);
    if (exit_pending()) return NIL;
    pop_arg_frame();
    return result;
}

CellRef call_closure_form(CellRef function, CellRef arguments, CellRef trace_name) {
    CellRef* base = open_frame(function);
    int n = eval_args_into_frame(base, arguments);
    if (n < 0) return NIL;
    close_frame(base, n);
    if (trace_name != NIL) trace_entry(trace_name, frame_args(base), n);
    CellRef result = run_closure_call(function, n, frame_args(base), nullptr);
    if (exit_pending()) return NIL;
    if (trace_name != NIL) trace_exit(trace_name);
    pop_arg_frame();
    return result;
}

CellRef expand_and_eval(CellRef form, CellRef function, CellRef arguments) {
    switch (macro_shortcut(function, arguments)) {
        case MacroShortcut::Skip: return set_one_value(NIL);
        case MacroShortcut::EvaluateSecond: return eval_inner(car(cdr(arguments)));
        case MacroShortcut::None: break;
    }
    ProtectGuard guard(form);
    Protected expansion;
    expand_macro_once(function, arguments, &expansion.value);
    if (slot(sym::displace_macros, 0) != NIL && consp(expansion)) {
        set_car(form, car(expansion));
        set_cdr(form, cdr(expansion));
    }
    return eval_inner(expansion);
}

// Applies a function object to the argument forms of a call form.
CellRef call_form(CellRef form, CellRef function, CellRef trace_name) {
    switch (type_byte(function)) {
        case Subr:
            if (applyhook_set()) return call_applyhook(function, cdr(form));
            return call_subr_form(function, cdr(form), trace_name);
        case FSubr: return call_fsubr_form(function, cdr(form));
        case Cons: {
            ProtectGuard guard(form, trace_name);
            Protected closure(closure_from_lambda(function));
            return call_form(form, closure, trace_name);
        }
        case Closure:
            if (slot(function, 1) == sym::macro) return expand_and_eval(form, function, cdr(form));
            if (applyhook_set()) return call_applyhook(function, cdr(form));
            return call_closure_form(function, cdr(form), trace_name);
        default: bad_function(function);
    }
}

// A call whose function name is traced or has no definition yet.
CellRef call_named_slowly(CellRef form, CellRef name) {
    ProtectGuard guard(form, name);
    CellRef trace_name = traced(name) ? name : NIL;
    return call_form(form, symbol_function(name), trace_name);
}

}  // namespace

CellRef eval_atom(CellRef form) {
    if (type_byte(form) == Symbol) return set_one_value(symbol_value(form));
    return set_one_value(form);
}

// The common calls (a named built-in, special form or function, no hook, no
// tracing) are dispatched here; call_form takes every other case. A special
// form that hands back its last form (core/tail_forms.h) leaves its frame on
// the ArgStack while the loop goes on with that form; the frames are popped
// together once the value is known.
CellRef eval_cons_inner(CellRef form) {
    CellRef* tail_frames = nullptr;  // the outermost such frame
    CellRef result;
    for (;;) {
        check_native_stack();
        CellRef op = car(form);
        if (type_byte(op) != Symbol) [[unlikely]] {
            result = call_form(form, op, NIL);
            break;
        }
        if (op == NIL) [[unlikely]] bad_function(NIL);
        CellRef function = FunctionEnvironment == NIL ? slot(op, 1) : lookup_function(op);
        if (function == UnboundMarker || (watched_values & TraceListSet)) [[unlikely]] {
            result = call_named_slowly(form, op);
            break;
        }
        uint8_t type = type_byte(function);
        if (type == FSubr) {
            TailFormHandler tail_handler = tail_handler_of(function);
            if (!tail_handler) {
                result = call_fsubr_form(function, cdr(form));
                break;
            }
            int n = push_forms(function, cdr(form));
            CellRef* frame = arg_stack.frame;
            if (!tail_frames) tail_frames = frame;
            CellRef out;
            bool tail = tail_handler == if_form ? if_form(frame_args(frame), n, &out)
                                                : tail_handler(frame_args(frame), n, &out);
            if (!tail || exit_pending()) {
                result = out;
                break;
            }
            tick_break_countdown();
            if (evalhook_set()) [[unlikely]] {
                result = call_evalhook(out);
                break;
            }
            if (!consp(out)) {
                result = eval_atom(out);
                break;
            }
            form = out;
            continue;
        }
        if (type == Subr && !applyhook_set()) {
            result = call_untraced_subr_form(function, cdr(form));
        } else if (type == Closure && slot(function, 1) == sym::lambda && !applyhook_set()) {
            result = call_closure_form(function, cdr(form), NIL);
        } else {
            result = call_form(form, function, NIL);
        }
        break;
    }
    if (exit_pending()) return NIL;
    if (tail_frames) {
        arg_stack.frame = tail_frames;
        pop_arg_frame();
    }
    return result;
}

int push_evaluated_args_inner(CellRef function, CellRef forms) {
    CellRef* base = open_frame(function);
    int n = eval_args_into_frame(base, forms);
    if (n >= 0) close_frame(base, n);
    return n;
}

int push_quoted_args(CellRef function, CellRef list) { return push_forms(function, list); }

CellRef apply_frame_inner(int n) {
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
            result = apply_closure_inner(function, n, frame_args(base));
            break;
        default: bad_function(function);
    }
    if (exit_pending()) return NIL;
    pop_arg_frame();
    return result;
}

CellRef eval_body_inner(CellRef forms) {
    if (consp(forms) && !consp(cdr(forms))) return eval_inner(car(forms));
    Protected rest(forms);
    CellRef result = set_one_value(NIL);
    for (; consp(rest); rest = cdr(rest)) {
        result = eval_inner(car(rest));
        if (exit_pending()) return NIL;
    }
    return result;
}

// The public entry points: an exit still in flight leaves as the exception.

namespace {

inline CellRef raising_exit(CellRef result) {
    if (exit_pending()) raise_pending_exit();
    return result;
}

}  // namespace

CellRef eval_form(CellRef form) { return raising_exit(eval_inner(form)); }
CellRef eval_form_unhooked(CellRef form) { return raising_exit(eval_unhooked_inner(form)); }
CellRef eval_cons_form(CellRef form) { return raising_exit(eval_cons_inner(form)); }
CellRef apply_frame(int n) { return raising_exit(apply_frame_inner(n)); }
CellRef eval_body(CellRef forms) { return raising_exit(eval_body_inner(forms)); }

CellRef apply_closure(CellRef closure, int n, CellRef* arguments) {
    return raising_exit(apply_closure_inner(closure, n, arguments));
}

CellRef run_closure(CellRef closure, int n, CellRef* arguments, CellRef outer_environment) {
    return raising_exit(run_closure_inner(closure, n, arguments, outer_environment));
}

void bind_lambda_list(CellRef closure, int n, CellRef* arguments) {
    bind_lambda_list_inner(closure, n, arguments);
    if (exit_pending()) raise_pending_exit();
}

int push_evaluated_args(CellRef function, CellRef forms) {
    int n = push_evaluated_args_inner(function, forms);
    if (n < 0) raise_pending_exit();
    return n;
}

}  // namespace korva
