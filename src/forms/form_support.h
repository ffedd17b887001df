// Helpers shared by the special forms: argument spans, the break countdown,
// EQL for CASE and the block scaffolding of BLOCK, PROG, LOOP and the DO
// family.
#pragma once

#include "core/equality.h"

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/eval_inner.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell.h"
#include "heap/constructors.h"

namespace korva {

// The unread arguments of the running special form. The ArgStack never
// moves, so the span stays valid while the form runs.
struct FormSpan {
    CellRef* at;
    int count;
};

// Consumes the remaining arguments.
FormSpan take_remaining_forms();
// The remaining arguments, left unread.
inline FormSpan remaining_forms() { return FormSpan{arg_cursor, args_remaining}; }
inline void reset_arg_position(FormSpan span) {
    arg_cursor = span.at;
    args_remaining = span.count;
}
// A fresh list of the remaining arguments (consumed).
CellRef remaining_args_list();
// Evaluates the forms as a body: one value NIL first, then each form. Stops
// at an exit in flight (the special forms are the evaluator's own: see
// core/eval_inner.h).
CellRef eval_span(FormSpan forms);
inline CellRef eval_remaining_forms() { return eval_span(take_remaining_forms()); }

// Pushes an entry on the innermost frame of the LexicalEnvironment.
void push_lexical_entry(CellRef entry);

// Runs body() inside a block named `name`: a new lexical frame holding the
// block marker and a RETURN target. The lexical environment and the dynamic
// bindings are restored on the way out. An exit in flight for another frame
// goes on.
template <typename Body>
CellRef run_in_block(CellRef name, Body body) {
    Protected outer(LexicalEnvironment);
    Protected saved_dynamic(DynamicBindings);
    LexicalEnvironment = make_cons(NIL, LexicalEnvironment);
    Protected result;
    {
        ContextFrame block(ReturnTarget, name);
        block.defer_block_marker();
        result = block.catch_exits(body);
        if (exit_pending()) return NIL;
    }
    LexicalEnvironment = outer;
    undo_dynamic_bindings(saved_dynamic);
    return result;
}

}  // namespace korva
