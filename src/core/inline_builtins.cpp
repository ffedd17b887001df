/*
 * Maps each PrimitiveTable row to the InlineOp the evaluator computes itself. The map is built
 * once, at static initialization, by comparing each row's handler with the handlers in InlineRows.
 * It is then exposed as a plain pointer indexed by row number.
 */
#include "core/inline_builtins.h"

#include <array>

#include "core/builtin_handlers.h"

namespace korva {

namespace {

struct InlineRow {
    PrimitiveHandler handler;
    InlineOp op;
};

// The built-ins the evaluator answers itself, by their handlers.
constexpr InlineRow InlineRows[] = {
    {lisp_car, InlineOp::Car},
    {lisp_cdr, InlineOp::Cdr},
    {lisp_null, InlineOp::Null},
    {lisp_atom, InlineOp::Atom},
    {lisp_consp, InlineOp::Consp},
    {lisp_zerop, InlineOp::Zerop},
    {lisp_one_plus, InlineOp::OnePlus},
    {lisp_one_minus, InlineOp::OneMinus},
    {lisp_add, InlineOp::Add},
    {lisp_subtract, InlineOp::Subtract},
    {lisp_less, InlineOp::Less},
    {lisp_greater, InlineOp::Greater},
    {lisp_less_equal, InlineOp::LessEqual},
    {lisp_greater_equal, InlineOp::GreaterEqual},
    {lisp_number_equal, InlineOp::NumberEqual},
    {lisp_eq, InlineOp::Eq},
    {lisp_cons, InlineOp::Cons},
};

std::array<InlineOp, PrimitiveRowCount> rows_with_inline_ops() {
    std::array<InlineOp, PrimitiveRowCount> ops{};
    for (int row = 0; row < PrimitiveRowCount; ++row)
        for (const InlineRow& r : InlineRows)
            if ((PrimitiveTable[row].kind & 31) == 1 && PrimitiveTable[row].handler == r.handler) ops[row] = r.op;
    return ops;
}

const std::array<InlineOp, PrimitiveRowCount> ops_by_row = rows_with_inline_ops();

}  // namespace

const InlineOp* const inline_op_of_row = ops_by_row.data();

}  // namespace korva
