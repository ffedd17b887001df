// Special forms that end by evaluating one of their forms (IF's chosen
// branch, the last form of PROGN, ...) hand that form back instead, and the
// evaluator goes on with it in its own loop: one native frame less per such
// form. The special form's ArgFrame stays on the ArgStack until the value is
// known, so backtraces show it as before.
#pragma once

#include "core/primitive_table.h"
#include "heap/cell.h"

namespace korva {

// Runs the special form on its argument forms. Returns true with the form
// to evaluate next in *out, or false with the value in *out (the multiple
// values set). An exit in flight leaves *out unspecified.
using TailFormHandler = bool (*)(const CellRef* forms, int count, CellRef* out);

struct TailFormRow {
    PrimitiveHandler handler;  // the row's handler, which the tail handler replaces in the evaluator
    TailFormHandler tail_handler;
};
// The special forms that hand back their last form (forms/conditionals.cpp).
extern const TailFormRow TailFormRows[];
extern const int TailFormRowCount;

extern const TailFormHandler* const tail_handler_of_row;  // by PrimitiveTable row, or null
inline TailFormHandler tail_handler_of(CellRef fsubr) { return tail_handler_of_row[load_u16(fsubr, payload::SubrIndex)]; }

// A handler for the PrimitiveTable from a tail handler: the cursor's
// remaining arguments are the forms, and the tail form is evaluated here.
CellRef run_tail_form(TailFormHandler tail_handler);

}  // namespace korva
