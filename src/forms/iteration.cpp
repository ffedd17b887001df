// Every loop here runs in one native frame: an iteration allocates only
// garbage and grows no stack, whatever the number of passes.
#include "forms/iteration.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "forms/binding.h"
#include "forms/exits.h"
#include "forms/form_support.h"
#include "symbols/symbol.h"
#include "symbols/variables.h"

namespace korva {

namespace {

CellRef prog_form(bool parallel) {
    CellRef bindings = next_list_arg();
    // run_tagbody reads its statements from the argument cursor, which still sits just after the
    // binding list.
    return run_in_block(NIL, [bindings, parallel] {
        bind_variables(bindings, parallel);
        if (exit_pending()) return NIL;
        run_tagbody();
        if (exit_pending()) return NIL;
        return set_one_value(NIL);
    });
}

// Example: for (I 10) and n = 1 this gives 10; for (I) it gives NIL.
CellRef nth_or_nil(CellRef list, int n) {
    for (; n > 0 && consp(list); --n) list = cdr(list);
    return consp(list) ? car(list) : NIL;
}

// Only a (variable init step) binding is stepped; the rest keep whatever the body assigns them.
bool has_step_form(CellRef binding) { return consp(binding) && consp(cdr(binding)) && consp(cdr(cdr(binding))); }

// DO evaluates every step form before assigning any, and assigns in reverse
// order of the bindings; DO* assigns each value as soon as it is computed.
void step_variables(CellRef bindings, bool parallel) {
    // Pairs (variable . value) are consed onto the front, so the replay below assigns the last
    // binding first.
    Protected pending;
    for (Protected rest(bindings); consp(rest); rest = cdr(rest)) {
        CellRef binding = car(rest);
        if (!has_step_form(binding)) continue;
        CellRef value = eval_inner(car(cdr(cdr(binding))));
        if (exit_pending()) return;
        if (parallel)
            pending = make_cons(make_cons(car(binding), value), pending);
        else
            set_value(car(binding), value);
    }
    for (; consp(pending); pending = cdr(pending)) set_value(car(car(pending)), cdr(car(pending)));
}

CellRef do_form(bool parallel) {
    CellRef bindings = next_list_arg();
    CellRef end_clause = next_list_arg();
    // The span is taken once, and each pass rewinds to it.
    FormSpan body = take_remaining_forms();
    return run_in_block(NIL, [=] {
        bind_variables(bindings, parallel);
        if (exit_pending()) return NIL;
        set_one_value(NIL);
        // With an empty end clause the test is NIL, so the loop ends only through an exit.
        CellRef end_test = consp(end_clause) ? car(end_clause) : NIL;
        for (;;) {
            // The test runs before every pass, the first included, so the body may run zero times.
            CellRef done = eval_inner(end_test);
            if (exit_pending()) return NIL;
            // The end test's result forms give the value of the whole loop.
            if (done != NIL) return eval_body_inner(cdr(end_clause));
            // run_tagbody consumes the remaining forms as it finishes, so the cursor must be
            // rewound before every pass.
            reset_arg_position(body);
            run_tagbody();
            if (exit_pending()) return NIL;
            step_variables(bindings, parallel);
            if (exit_pending()) return NIL;
        }
    });
}

// The loop variable of DOLIST and DOTIMES, bound to NIL in the block's frame.
CellRef take_loop_spec(CellRef* variable) {
    // Loop spec (variable list-or-count result-form); the variable must be a symbol.
    CellRef loop_spec = next_list_arg();
    *variable = consp(loop_spec) ? car(loop_spec) : NIL;
    if (!symbolp(*variable)) bad_argument_type(*variable);
    return loop_spec;
}

void bind_loop_variable(CellRef variable) {
    // A special variable gets a dynamic binding, which run_in_block undoes on the way out; a
    // lexical one gets an entry in the block's own frame.
    if (is_special(variable))
        bind_special(variable, NIL);
    else
        push_lexical_entry(make_cons(variable, NIL));
}

CellRef finish_loop(CellRef variable, CellRef final_value, CellRef loop_spec) {
    // The variable holds the final value (NIL for DOLIST, the count for DOTIMES) before the result
    // form runs. Example: (DOTIMES (I 3 I)) returns 3.
    set_value(variable, final_value);
    set_one_value(NIL);
    CellRef result_tail = cdr(cdr(loop_spec));
    return consp(result_tail) ? eval_inner(car(result_tail)) : NIL;
}

}  // namespace

// PROG binds its variables in parallel, PROG* one after another.
CellRef lisp_prog() { return prog_form(true); }
CellRef lisp_prog_star() { return prog_form(false); }

CellRef lisp_loop() {
    FormSpan body = take_remaining_forms();
    return run_in_block(NIL, [body]() -> CellRef {
        for (;;) {
            for (int i = 0; i < body.count; ++i) {
                // Atoms in the body are skipped; no tagbody is set up here, so the loop ends only
                // through an exit such as RETURN.
                if (!consp(body.at[i])) continue;
                eval_inner(body.at[i]);
                if (exit_pending()) return NIL;
            }
            tick_break_countdown();
        }
    });
}

CellRef lisp_do() { return do_form(true); }
CellRef lisp_do_star() { return do_form(false); }

CellRef lisp_dolist() {
    CellRef variable;
    CellRef loop_spec = take_loop_spec(&variable);
    FormSpan body = take_remaining_forms();
    return run_in_block(NIL, [=] {
        // The list form is evaluated inside the block, so a RETURN within it leaves the loop. The
        // list stays protected because the body allocates while it is walked.
        Protected element(eval_inner(nth_or_nil(loop_spec, 1)));
        if (exit_pending()) return NIL;
        if (!listp(element)) bad_argument_type(element);
        bind_loop_variable(variable);
        set_one_value(NIL);
        for (; consp(element); element = cdr(element)) {
            set_value(variable, car(element));
            reset_arg_position(body);
            run_tagbody();
            if (exit_pending()) return NIL;
        }
        return finish_loop(variable, NIL, loop_spec);
    });
}

CellRef lisp_dotimes() {
    CellRef variable;
    CellRef loop_spec = take_loop_spec(&variable);
    FormSpan body = take_remaining_forms();
    return run_in_block(NIL, [=] {
        Protected count(eval_inner(nth_or_nil(loop_spec, 1)));
        if (exit_pending()) return NIL;
        // A zero or negative count runs no passes.
        if (!fixnump(count)) bad_argument_type(count);
        bind_loop_variable(variable);
        set_one_value(NIL);
        int32_t limit = fixnum_value(count);
        for (int32_t i = 0; i < limit; ++i) {
            set_value(variable, make_integer(i));
            reset_arg_position(body);
            run_tagbody();
            if (exit_pending()) return NIL;
        }
        return finish_loop(variable, count, loop_spec);
    });
}

}  // namespace korva
