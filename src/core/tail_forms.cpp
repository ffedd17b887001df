/*
 * Maps each PrimitiveTable row to its tail handler once, during static initialization, and runs a
 * tail handler on the evaluator's remaining argument forms.
 */
#include "core/tail_forms.h"

#include <array>

#include "core/arg_stack.h"
#include "core/eval_inner.h"

namespace korva {

namespace {

std::array<TailFormHandler, PrimitiveRowCount> tail_handlers_by_row() {
    std::array<TailFormHandler, PrimitiveRowCount> handlers{};
    for (int row = 0; row < PrimitiveRowCount; ++row)
        for (int i = 0; i < TailFormRowCount; ++i)
            if ((PrimitiveTable[row].kind & 31) == 2 && PrimitiveTable[row].handler == TailFormRows[i].handler)
                handlers[row] = TailFormRows[i].tail_handler;
    return handlers;
}

const std::array<TailFormHandler, PrimitiveRowCount> handlers_by_row = tail_handlers_by_row();

}  // namespace

const TailFormHandler* const tail_handler_of_row = handlers_by_row.data();

CellRef run_tail_form(TailFormHandler tail_handler) {
    const CellRef* forms = arg_cursor;
    int count = args_remaining;
    arg_cursor += count;
    args_remaining = 0;
    CellRef out;
    bool tail = tail_handler(forms, count, &out);
    if (exit_pending()) return NIL;
    return tail ? eval_inner(out) : out;
}

}  // namespace korva
