/*
 * Helpers that let special forms consume the rest of the current call's arguments, either as a
 * span, as a fresh list, or evaluated in order.
 */
#include "forms/form_support.h"

#include "heap/vector_space.h"

namespace korva {

FormSpan take_remaining_forms() {
    FormSpan span{arg_cursor, args_remaining};
    // Advances the cursor past everything it hands out, so a later argument fetch finds no
    // arguments left.
    arg_cursor += args_remaining;
    args_remaining = 0;
    return span;
}

CellRef remaining_args_list() {
    FormSpan forms = take_remaining_forms();
    Protected head;
    CellRef tail = NIL;  // reachable through head
    for (int i = 0; i < forms.count; ++i) {
        CellRef cell = make_cons(forms.at[i], NIL);
        if (tail == NIL)
            head = cell;
        else
            set_cdr(tail, cell);
        tail = cell;
    }
    return head;
}

CellRef eval_span(FormSpan forms) {
    // An empty span yields NIL as one value.
    CellRef result = set_one_value(NIL);
    for (int i = 0; i < forms.count; ++i) {
        result = eval_inner(forms.at[i]);
        if (exit_pending()) return NIL;
    }
    return result;
}

void push_lexical_entry(CellRef entry) {
    set_car(LexicalEnvironment, make_cons(entry, car(LexicalEnvironment)));
}

}  // namespace korva
