#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "forms/conditionals.h"
#include "forms/exits.h"
#include "forms/form_support.h"
#include "heap/vector_space.h"
#include "symbols/variables.h"

namespace korva {

namespace {

CellRef collect_tags(FormSpan statements) {
    Protected tags;
    for (int i = statements.count - 1; i >= 0; --i)
        if (!consp(statements.at[i])) tags = make_cons(statements.at[i], tags);
    return tags;
}

void push_tagbody_marker(int32_t id, FormSpan statements) {
    Protected tags(collect_tags(statements));
    Protected marker(make_cons(tags, NIL));
    marker = make_cons(make_integer(id), marker);
    push_lexical_entry(marker);
}

// A GO to a tag of the running tagbody, in tail position of a statement,
// jumps without a C++ exception: unwinding one costs far more than a loop
// pass. Only forms whose operator is the built-in IF, WHEN, UNLESS, PROGN or
// GO, well formed, are taken this way; anything else is evaluated as usual.
class DirectJumps {
public:
    explicit DirectJumps(FormSpan statements) : statements_(statements) {}

    // Evaluates a statement; returns the index to resume at after a GO to
    // one of this tagbody's tags, or -1.
    int run(CellRef form) {
        if (slot(sym::evalhook, 0) != NIL) return eval_plain(form);
        return run_tail(form);
    }

private:
    static int eval_plain(CellRef form) {
        eval_form(form);
        return -1;
    }

    // The handler of the form's operator when it is a built-in special form
    // and the form is a proper list of `min` to `max` elements after it.
    static PrimitiveHandler special_form_of(CellRef form, int min, int max) {
        CellRef op = car(form);
        if (!symbolp(op) || op == NIL) return nullptr;
        CellRef f = lookup_function(op);
        if (type_byte(f) != FSubr) return nullptr;
        int n = 0;
        CellRef p = cdr(form);
        for (; consp(p) && n <= max; p = cdr(p)) ++n;  // a circular form stops at max
        if (n < min || n > max || p != NIL) return nullptr;
        return handler_of(f);
    }

    int tag_position(CellRef tag) const {
        for (int i = 0; i < statements_.count; ++i)
            if (statements_.at[i] == tag) return i + 1;
        return -1;
    }

    int run_tail(CellRef form) {
        if (!consp(form)) return eval_plain(form);
        PrimitiveHandler handler = special_form_of(form, 0, 1 << 20);
        if (handler == lisp_go) return go_form(form);
        if (handler == lisp_if) return if_form(form);
        if (handler == lisp_when || handler == lisp_unless) return when_form(form, handler == lisp_when);
        if (handler == lisp_progn) {
            tick_break_countdown();
            return run_sequence(cdr(form));
        }
        return eval_plain(form);
    }

    int go_form(CellRef form) {
        if (special_form_of(form, 1, 1) == nullptr) return eval_plain(form);
        int position = consp(car(cdr(form))) ? -1 : tag_position(car(cdr(form)));
        if (position < 0) return eval_plain(form);
        tick_break_countdown();
        return position;
    }

    int if_form(CellRef form) {
        if (special_form_of(form, 2, 3) == nullptr) return eval_plain(form);
        tick_break_countdown();
        ProtectGuard guard(form);
        CellRef rest = cdr(form);
        if (eval_form(car(rest)) != NIL) return run_tail(car(cdr(rest)));
        CellRef else_part = cdr(cdr(rest));
        return consp(else_part) ? run_tail(car(else_part)) : -1;
    }

    int when_form(CellRef form, bool on_true) {
        if (special_form_of(form, 1, 1 << 20) == nullptr) return eval_plain(form);
        tick_break_countdown();
        ProtectGuard guard(form);
        bool test = eval_form(car(cdr(form))) != NIL;
        return test == on_true ? run_sequence(cdr(cdr(form))) : -1;
    }

    int run_sequence(CellRef forms) {
        Protected rest(forms);
        for (; consp(rest) && consp(cdr(rest)); rest = cdr(rest)) eval_form(car(rest));
        return consp(rest) ? run_tail(car(rest)) : -1;
    }

    FormSpan statements_;
};

}  // namespace

CellRef run_tagbody() {
    Protected outer(LexicalEnvironment);
    LexicalEnvironment = make_cons(NIL, LexicalEnvironment);
    FormSpan statements = remaining_forms();
    {
        // A GO finds the statements through the cursor this frame saves.
        ContextFrame target(GoTarget, NIL);
        push_tagbody_marker(target.id, statements);
        DirectJumps jumps(statements);
        int resume_at = 0;
        for (;;) {
            try {
                tick_break_countdown();
                for (int i = resume_at; i < statements.count; ++i) {
                    if (!consp(statements.at[i])) continue;
                    int jump = jumps.run(statements.at[i]);
                    if (jump < 0) continue;
                    tick_break_countdown();
                    i = jump - 1;
                }
                break;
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
    go_to_tag(tag);
}

}  // namespace korva
