#include "forms/conditionals.h"

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "forms/form_support.h"

namespace korva {

CellRef lisp_cond() {
    FormSpan clauses = take_remaining_forms();
    for (int i = 0; i < clauses.count; ++i) {
        set_one_value(NIL);
        CellRef clause = clauses.at[i];
        if (!consp(clause)) error_with_arg("bad cond clause", clause);
        CellRef test = eval_inner(car(clause));
        if (exit_pending()) return NIL;
        if (test == NIL) continue;
        set_one_value(test);
        CellRef result = test;
        for (Protected rest(cdr(clause)); consp(rest); rest = cdr(rest)) {
            result = eval_inner(car(rest));
            if (exit_pending()) return NIL;
        }
        return result;
    }
    return set_one_value(NIL);
}

namespace {

bool case_clause_selected(CellRef keys, CellRef key, bool last_clause) {
    if (keys == sym::t && last_clause) return true;
    if (listp(keys)) {
        ConsCount walk;
        for (CellRef p = keys; consp(p); p = cdr(p)) {
            walk.step();
            if (eql(car(p), key)) return true;
        }
    }
    return eql(keys, key);
}

}  // namespace

CellRef lisp_case() {
    Protected key(eval_inner(next_arg()));
    if (exit_pending()) return NIL;
    FormSpan clauses = take_remaining_forms();
    for (int i = 0; i < clauses.count; ++i) {
        set_one_value(NIL);
        CellRef clause = clauses.at[i];
        if (!consp(clause)) error_with_arg("bad case clause", clause);
        if (case_clause_selected(car(clause), key, i == clauses.count - 1)) return eval_body_inner(cdr(clause));
    }
    return set_one_value(NIL);
}

CellRef lisp_if() {
    CellRef test = next_arg();
    CellRef then_form = next_arg();
    bool has_else = more_args();
    CellRef else_form = has_else ? next_arg() : NIL;
    check_no_more_args();
    CellRef condition = eval_inner(test);
    if (exit_pending()) return NIL;
    if (condition != NIL) return eval_inner(then_form);
    return has_else ? eval_inner(else_form) : set_one_value(NIL);
}

CellRef lisp_when() {
    CellRef test = eval_inner(next_arg());
    if (exit_pending()) return NIL;
    if (test == NIL) {
        take_remaining_forms();
        return set_one_value(NIL);
    }
    if (!more_args()) return test;
    return eval_remaining_forms();
}

CellRef lisp_unless() {
    CellRef test = eval_inner(next_arg());
    if (exit_pending()) return NIL;
    if (test != NIL) {
        take_remaining_forms();
        return set_one_value(NIL);
    }
    return eval_remaining_forms();
}

CellRef lisp_and() {
    FormSpan forms = take_remaining_forms();
    CellRef value = set_one_value(sym::t);
    for (int i = 0; i < forms.count; ++i) {
        value = eval_inner(forms.at[i]);
        if (exit_pending() || value == NIL) break;
    }
    return value;
}

CellRef lisp_or() {
    FormSpan forms = take_remaining_forms();
    CellRef value = set_one_value(NIL);
    for (int i = 0; i < forms.count; ++i) {
        value = eval_inner(forms.at[i]);
        if (exit_pending() || value != NIL) break;
    }
    return value;
}

CellRef lisp_progn() { return eval_remaining_forms(); }

CellRef lisp_prog1() {
    FormSpan forms = take_remaining_forms();
    if (forms.count == 0) return NIL;
    Protected first(eval_inner(forms.at[0]));
    for (int i = 1; i < forms.count && !exit_pending(); ++i) eval_inner(forms.at[i]);
    return first;
}

CellRef lisp_prog2() {
    FormSpan forms = take_remaining_forms();
    Protected result;
    for (int i = 0; i < forms.count; ++i) {
        CellRef value = eval_inner(forms.at[i]);
        if (exit_pending()) return NIL;
        if (i < 2) result = value;
    }
    return result;
}

}  // namespace korva
