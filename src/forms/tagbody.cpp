#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "forms/exits.h"
#include "forms/form_support.h"
#include "heap/vector_space.h"

namespace korva {

// A GO lands here as an exit in flight (or, from outside the evaluator, as
// an exception) carrying the position of its tag among the statements.
CellRef run_tagbody() {
    Protected outer(LexicalEnvironment);
    LexicalEnvironment = make_cons(NIL, LexicalEnvironment);
    FormSpan statements = remaining_forms();
    {
        // A GO finds the statements through the cursor this frame saves.
        ContextFrame target(GoTarget, NIL);
        target.defer_tagbody_marker();
        int resume_at = 0;
        for (;;) {
            try {
                tick_break_countdown();
                int i = resume_at;
                for (; i < statements.count; ++i) {
                    if (!consp(statements.at[i])) continue;
                    eval_inner(statements.at[i]);
                    if (exit_pending()) break;
                }
                if (i == statements.count) break;
                if (!target.takes_exit(&resume_at)) return NIL;
            } catch (const Unwind& u) {
                if (!target.resumes(u)) throw;
                resume_at = u.code;
            }
        }
    }
    take_remaining_forms();
    LexicalEnvironment = outer;
    return NIL;
}

CellRef lisp_tagbody() { return run_tagbody(); }

CellRef lisp_go() {
    CellRef tag = next_arg();
    check_no_more_args();
    ExitTarget target = find_go_target(tag);
    start_exit(target.frame, target.code, NIL);
    return NIL;
}

}  // namespace korva
