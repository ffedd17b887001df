/*
 * Implements SETQ, PSETQ, SETF and PSETF as special forms that read their unevaluated arguments
 * pair by pair from the argument cursor. The sequential forms evaluate and store each pair before
 * reading the next, so a later value form sees earlier stores. The parallel forms evaluate every
 * value first and collect (target . value) pairs on a protected list. They store the pairs only
 * after the last evaluation. An exit in flight from any value form abandons the remaining pairs
 * and returns NIL.
 */
#include "forms/assignment.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "forms/form_support.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// Insists that a value form follows the symbol, so an odd argument count such as (SETQ A) raises
// an error instead of assigning.
CellRef next_assignable_symbol() {
    CellRef symbol = next_symbol_arg();
    if (!more_args()) error_no_arg("too few arguments");
    return symbol;
}

// Macro calls in place position are expanded first (MACROLET included).
CellRef expanded_place(CellRef place) {
    if (!consp(place)) return place;
    return expand_macros(place);
}

void check_place(CellRef place) {
    if (!symbolp(place) && !consp(place)) error_no_arg("bad place form");
}

// A list place goes through set_place, which evaluates its sub-forms; a symbol has its value set
// directly.
void assign(CellRef place, CellRef value) {
    if (consp(place))
        set_place(place, value);
    else
        set_value(place, value);
}

// Applies the pairs (target . value) of a private list, newest first.
template <typename Assign>
void assign_pending(CellRef pending_list, Assign assign_one) {
    // The pairs were pushed, so the list is newest first. With a duplicate target, as in (PSETQ A
    // 1 A 2), A gets 2 and then 1, and ends as 1.
    for (Protected pending(pending_list); consp(pending); pending = cdr(pending))
        assign_one(car(car(pending)), cdr(car(pending)));
}

}  // namespace

CellRef lisp_setq() {
    CellRef value = NIL;
    while (more_args()) {
        CellRef symbol = next_assignable_symbol();
        value = eval_inner(next_arg());
        if (exit_pending()) return NIL;
        set_value(symbol, value);
    }
    return value;
}

CellRef lisp_psetq() {
    Protected pending;
    while (more_args()) {
        CellRef symbol = next_assignable_symbol();
        CellRef value = eval_inner(next_arg());
        if (exit_pending()) return NIL;
        pending = make_cons(make_cons(symbol, value), pending);
    }
    assign_pending(pending, [](CellRef symbol, CellRef value) { set_value(symbol, value); });
    return NIL;
}

CellRef lisp_setf() {
    Protected value;
    while (more_args()) {
        CellRef place = next_arg();
        CellRef form = next_arg();
        value = eval_inner(form);
        if (exit_pending()) return NIL;
        // The place is expanded only after its value form has run, and is held protected while it
        // is checked and stored into.
        Protected expanded(expanded_place(place));
        check_place(expanded);
        assign(expanded, value);
    }
    return value;
}

CellRef lisp_psetf() {
    Protected pending;
    while (more_args()) {
        Protected place(expanded_place(next_arg()));
        check_place(place);
        CellRef value = eval_inner(next_arg());
        if (exit_pending()) return NIL;
        pending = make_cons(make_cons(place, value), pending);
    }
    assign_pending(pending, assign);
    return NIL;
}

}  // namespace korva
