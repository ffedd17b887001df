/*
 * Builds function objects and expands backquote templates. FUNCTION and LAMBDA wrap a lambda list
 * and a body in a closure over the lexical and function environments current at the call.
 * COMPLEMENT builds its closure over no environment at all. GET-LAMBDA-EXPRESSION reads closure
 * slots back into three values. BACKQUOTE hands its template to fill_template, which recurses
 * through car and cdr, evaluating COMMA forms in place and splicing COMMA-AT values through splice
 * and copy_top_level, so the spliced list itself is never modified.
 */
#include "forms/functions.h"

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "forms/form_support.h"
#include "heap/vector_space.h"
#include "symbols/variables.h"

namespace korva {

namespace {

CellRef closure_in_current_environment(CellRef lambda_list, CellRef body) {
    return make_closure(NIL, sym::lambda, lambda_list, body, LexicalEnvironment, FunctionEnvironment);
}

// Builds the two-element list (a b); the tail stays protected across the second allocation.
CellRef list_of(CellRef a, CellRef b) {
    Protected tail(make_cons(b, NIL));
    return make_cons(a, tail);
}

}  // namespace

CellRef lisp_function() {
    CellRef x = next_arg();
    check_no_more_args();
    // A symbol yields its function cell. A (LAMBDA list . body) form becomes a closure. Anything
    // else is an error, including a bare (LAMBDA), whose cdr is not a cons.
    if (symbolp(x)) return symbol_function(x);
    if (consp(x) && car(x) == sym::lambda && consp(cdr(x)))
        return closure_in_current_environment(car(cdr(x)), cdr(cdr(x)));
    error_with_arg("not a function", x);
}

CellRef lisp_lambda() {
    CellRef lambda_list = next_list_arg();
    // The body is a fresh list, protected because building the closure allocates.
    Protected body(remaining_args_list());
    return closure_in_current_environment(lambda_list, body);
}

// (LAMBDA (&REST X) (NOT (APPLY f X))), closed over nothing: f is evaluated
// afresh, globally, at every call.
CellRef lisp_complement() {
    CellRef function_form = next_arg();
    check_no_more_args();
    // Built inside out: call becomes (f X), then (APPLY f X); body becomes (NOT (APPLY f X)) and
    // is then wrapped in a one-element list to serve as the closure body.
    Protected call(list_of(function_form, sym::x));
    call = make_cons(sym::apply, call);
    Protected body(list_of(sym::not_symbol, call));
    body = make_cons(body, NIL);
    Protected lambda_list(list_of(sym::amp_rest, sym::x));
    return make_closure(NIL, sym::lambda, lambda_list, body, NIL, NIL);
}

CellRef lisp_get_lambda_expression() {
    CellRef object = next_arg();
    check_no_more_args();
    // Anything other than a closure gives the three values NIL, T, NIL.
    if (type_byte(object) != Closure) {
        MultipleValues.values[0] = NIL;
        MultipleValues.values[1] = sym::t;
        MultipleValues.values[2] = NIL;
        MultipleValues.count = 3;
        return NIL;
    }
    ProtectGuard guard(object);
    // The expression is (slot 1, slot 10 . slot 7). The object is guarded because each cons
    // allocates.
    Protected expression(make_cons(slot(object, 10), slot(object, 7)));
    expression = make_cons(slot(object, 1), expression);
    MultipleValues.values[0] = expression;
    MultipleValues.values[1] = slot(object, 8) != NIL ? sym::t : NIL;
    MultipleValues.values[2] = slot(object, 0);
    MultipleValues.count = 3;
    return expression;
}

namespace {

// Expects a non-empty list; splice returns early on NIL. Example: (1 2) with tail (3) gives a
// fresh (1 2 3) that shares only the tail.
CellRef copy_top_level(CellRef list, CellRef tail) {
    Protected source(list);
    Protected head;
    CellRef last = NIL;  // reachable through head
    counted_length(list);
    for (; consp(source); source = cdr(source)) {
        CellRef cell = make_cons(car(source), NIL);
        if (last == NIL)
            head = cell;
        else
            set_cdr(last, cell);
        last = cell;
    }
    set_cdr(last, tail);
    return head;
}

// The spliced value is evaluated before the rest of the template is filled, so side effects run
// left to right. Example: `(A ,@X B) with X = (1 2) gives (1 2 B) here, and the caller conses A
// onto it.
CellRef splice(CellRef comma_at_form, CellRef rest) {
    if (!consp(cdr(comma_at_form))) error_no_arg("bad comma-at expression");
    Protected value(eval_form(car(cdr(comma_at_form))));
    if (!listp(value)) error_with_arg("not a list", value);
    Protected filled_rest(fill_template(rest));
    if (value == NIL) return filled_rest;
    return copy_top_level(value, filled_rest);
}

}  // namespace

CellRef fill_template(CellRef x) {
    if (!consp(x)) return x;
    // Recursion depth grows with both the nesting and the length of the template, because cdrs
    // recurse too.
    check_native_stack();
    ProtectGuard guard(x);
    CellRef head = car(x);
    // The check runs on every cons, including a tail, so `(A . ,X) evaluates X as the whole cdr.
    if (head == sym::comma) {
        if (!consp(cdr(x))) error_no_arg("bad comma expression");
        return eval_form(car(cdr(x)));
    }
    if (consp(head) && car(head) == sym::comma_at) return splice(head, cdr(x));
    Protected filled_car(fill_template(head));
    Protected filled_cdr(fill_template(cdr(x)));
    return make_cons(filled_car, filled_cdr);
}

CellRef lisp_backquote() {
    CellRef x = next_arg();
    check_no_more_args();
    return fill_template(x);
}

}  // namespace korva
