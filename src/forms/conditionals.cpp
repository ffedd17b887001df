/*
 * Implements the conditional and sequencing special forms. Most are tail-form functions over the
 * argument span. Each one either finishes with a value, returning false with the value in *out, or
 * returns true with a form still to be evaluated in *out. run_tail_form wraps each function as the
 * special-form entry, and TailFormRows pairs every entry with its tail function. PROG1 and PROG2
 * instead evaluate all their forms directly and keep an earlier result.
 */
#include "forms/conditionals.h"

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "core/tail_forms.h"
#include "forms/form_support.h"

namespace korva {

// Each special form here hands its last form back to the evaluator (see
// core/tail_forms.h); an exit in flight makes it return at once.

namespace {

// The two outcomes of a tail form: value stores a finished result and returns false, while tail
// stores a form still to be evaluated and returns true.
inline bool value(CellRef v, CellRef* out) {
    *out = v;
    return false;
}

inline bool tail(CellRef form, CellRef* out) {
    *out = form;
    return true;
}

// Evaluates every form of the list but the last, which it hands back; NIL
// with one value for an empty list.
bool list_body(CellRef forms, CellRef* out) {
    if (!consp(forms)) return value(set_one_value(NIL), out);
    Protected rest(forms);
    // Stops one short of the end, so (A B C) evaluates A and B and hands back C.
    for (; consp(cdr(rest)); rest = cdr(rest)) {
        eval_inner(car(rest));
        if (exit_pending()) return false;
    }
    return tail(car(rest), out);
}

// The same for forms on the ArgStack.
bool span_body(const CellRef* forms, int count, CellRef* out) {
    if (count == 0) return value(set_one_value(NIL), out);
    for (int i = 0; i < count - 1; ++i) {
        eval_inner(forms[i]);
        if (exit_pending()) return false;
    }
    return tail(forms[count - 1], out);
}

bool cond_form(const CellRef* clauses, int count, CellRef* out) {
    for (int i = 0; i < count; ++i) {
        set_one_value(NIL);
        CellRef clause = clauses[i];
        if (!consp(clause)) error_with_arg("bad cond clause", clause);
        CellRef test = eval_inner(car(clause));
        if (exit_pending()) return false;
        if (test == NIL) continue;
        // A clause with only a test, such as ((GETHASH K H)), yields the test's own value as one
        // value.
        if (!consp(cdr(clause))) return value(set_one_value(test), out);
        return list_body(cdr(clause), out);
    }
    return value(set_one_value(NIL), out);
}

bool case_clause_selected(CellRef keys, CellRef key, bool last_clause) {
    // T is a catch-all only in the last clause. Elsewhere it is compared as a key like any other,
    // and matches only a key of T.
    if (keys == sym::t && last_clause) return true;
    // A key list matches when any element is EQL to the key, and ConsCount counts the walk. If
    // nothing matches, the keys themselves are compared, so an atom such as 3 acts as a single
    // key.
    if (listp(keys)) {
        ConsCount walk;
        for (CellRef p = keys; consp(p); p = cdr(p)) {
            walk.step();
            if (eql(car(p), key)) return true;
        }
    }
    return eql(keys, key);
}

bool case_form(const CellRef* forms, int count, CellRef* out) {
    if (count < 1) too_few_arguments();
    Protected key(eval_inner(forms[0]));
    if (exit_pending()) return false;
    for (int i = 1; i < count; ++i) {
        set_one_value(NIL);
        CellRef clause = forms[i];
        if (!consp(clause)) error_with_arg("bad case clause", clause);
        if (case_clause_selected(car(clause), key, i == count - 1)) return list_body(cdr(clause), out);
    }
    return value(set_one_value(NIL), out);
}

bool when_form(const CellRef* forms, int count, CellRef* out) {
    if (count < 1) too_few_arguments();
    CellRef test = eval_inner(forms[0]);
    if (exit_pending()) return false;
    if (test == NIL) return value(set_one_value(NIL), out);
    // A WHEN with a test and no body returns the test's value itself.
    if (count == 1) return value(test, out);
    return span_body(forms + 1, count - 1, out);
}

bool unless_form(const CellRef* forms, int count, CellRef* out) {
    if (count < 1) too_few_arguments();
    CellRef test = eval_inner(forms[0]);
    if (exit_pending()) return false;
    if (test != NIL) return value(set_one_value(NIL), out);
    return span_body(forms + 1, count - 1, out);
}

bool and_form(const CellRef* forms, int count, CellRef* out) {
    // AND with no forms yields T. Otherwise each form is evaluated until one decides the result,
    // and the last form is handed back untested, so (AND A B) returns B's value as it is.
    if (count == 0) return value(set_one_value(sym::t), out);
    for (int i = 0; i < count - 1; ++i) {
        CellRef v = eval_inner(forms[i]);
        if (exit_pending()) return false;
        if (v == NIL) return value(v, out);
    }
    return tail(forms[count - 1], out);
}

bool or_form(const CellRef* forms, int count, CellRef* out) {
    // OR with no forms yields NIL, and it stops at the first non-NIL value.
    if (count == 0) return value(set_one_value(NIL), out);
    for (int i = 0; i < count - 1; ++i) {
        CellRef v = eval_inner(forms[i]);
        if (exit_pending()) return false;
        if (v != NIL) return value(v, out);
    }
    return tail(forms[count - 1], out);
}

}  // namespace

CellRef lisp_cond() { return run_tail_form(cond_form); }
CellRef lisp_case() { return run_tail_form(case_form); }
CellRef lisp_if() { return run_tail_form(if_form); }
CellRef lisp_when() { return run_tail_form(when_form); }
CellRef lisp_unless() { return run_tail_form(unless_form); }
CellRef lisp_and() { return run_tail_form(and_form); }
CellRef lisp_or() { return run_tail_form(or_form); }
CellRef lisp_progn() { return run_tail_form(span_body); }

// Lists each special-form entry beside the tail function it wraps. TailFormRowCount takes its
// count from the array size, so it follows any added row.
const TailFormRow TailFormRows[] = {
    {lisp_cond, cond_form}, {lisp_case, case_form}, {lisp_if, if_form},   {lisp_when, when_form},
    {lisp_unless, unless_form}, {lisp_and, and_form},   {lisp_or, or_form}, {lisp_progn, span_body},
};
const int TailFormRowCount = sizeof(TailFormRows) / sizeof(TailFormRows[0]);

CellRef lisp_prog1() {
    FormSpan forms = take_remaining_forms();
    if (forms.count == 0) return NIL;
    Protected first(eval_inner(forms.at[0]));
    // Later forms stop once an exit is in flight, but the first form's value is still returned.
    for (int i = 1; i < forms.count && !exit_pending(); ++i) eval_inner(forms.at[i]);
    return first;
}

CellRef lisp_prog2() {
    FormSpan forms = take_remaining_forms();
    Protected result;
    for (int i = 0; i < forms.count; ++i) {
        CellRef value = eval_inner(forms.at[i]);
        if (exit_pending()) return NIL;
        // Keeps the value of the second form, or of the first when there is only one, so (PROG2 A)
        // returns A's value.
        if (i < 2) result = value;
    }
    return result;
}

}  // namespace korva
