// The commonest built-ins answered by the evaluator itself when their
// arguments are of the easy kind: FIXNUM arithmetic and comparison, list
// access, CONS, EQ and the type tests. Nothing of such a call can be seen
// from Lisp while it runs, so the evaluator skips the ArgFrame's closing and
// the handler; in every other case (another kind of argument, an overflow, an
// allocation that would collect, a wrong number of arguments) the handler
// answers as usual, from a frame built with the values already evaluated, so
// errors, backtraces and the collection hook see what they always see.
#pragma once

#include <cstdint>

#include "heap/constructors.h"

#include "core/primitive_table.h"
#include "core/system_symbols.h"
#include "heap/cell.h"
#include "heap/cell_store.h"

namespace korva {

enum class InlineOp : uint8_t {
    None,
    // one argument
    Car,
    Cdr,
    Null,
    Atom,
    Consp,
    Zerop,
    OnePlus,
    OneMinus,
    // two arguments
    Add,
    Subtract,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    NumberEqual,
    Eq,
    Cons,
};

constexpr int inline_arity(InlineOp op) { return op >= InlineOp::Add ? 2 : 1; }

extern const InlineOp* const inline_op_of_row;  // by PrimitiveTable row

inline InlineOp inline_op(CellRef subr) { return inline_op_of_row[load_u16(subr, payload::SubrIndex)]; }

namespace inline_detail {

// A FIXNUM without a collection: false when a boxed one would need one.
inline bool integer_without_collection(int64_t n, CellRef* result) {
    if (n >= SharedFixnumLow && n <= SharedFixnumHigh) {
        *result = shared_fixnum(static_cast<int>(n));
        return true;
    }
    if (n < INT32_MIN || n > INT32_MAX || heap.free_list == NIL || gc_stress) return false;
    CellRef c = new_cell(Fixnum);
    store_half(c, 0, static_cast<uint32_t>(n));
    *result = c;
    return true;
}

inline CellRef truth(bool b) { return b ? sym::t : NIL; }

}  // namespace inline_detail

// The result of op on the arguments, in *result; false when the handler must
// answer.
[[gnu::always_inline]] inline bool compute_inline(InlineOp op, const CellRef* arguments, CellRef* result) {
    using namespace inline_detail;
    CellRef a = arguments[0];
    switch (op) {
        case InlineOp::Car:
        case InlineOp::Cdr:
            if (consp(a)) {
                *result = op == InlineOp::Car ? car(a) : cdr(a);
                return true;
            }
            *result = NIL;
            return a == NIL;
        case InlineOp::Null: *result = truth(a == NIL); return true;
        case InlineOp::Atom: *result = truth(!consp(a)); return true;
        case InlineOp::Consp: *result = truth(consp(a)); return true;
        case InlineOp::Zerop:
            if (!fixnump(a)) return false;
            *result = truth(fixnum_value(a) == 0);
            return true;
        case InlineOp::OnePlus:
        case InlineOp::OneMinus:
            return fixnump(a) &&
                   integer_without_collection(int64_t{fixnum_value(a)} + (op == InlineOp::OnePlus ? 1 : -1), result);
        case InlineOp::Eq: *result = truth(a == arguments[1]); return true;
        case InlineOp::Cons:
            if (heap.free_list == NIL || gc_stress) return false;
            *result = make_cons(a, arguments[1]);
            return true;
        default: break;
    }
    CellRef b = arguments[1];
    if (!fixnump(a) || !fixnump(b)) return false;
    int64_t x = fixnum_value(a), y = fixnum_value(b);
    switch (op) {
        case InlineOp::Add: return integer_without_collection(x + y, result);
        case InlineOp::Subtract: return integer_without_collection(x - y, result);
        case InlineOp::Less: *result = truth(x < y); return true;
        case InlineOp::Greater: *result = truth(x > y); return true;
        case InlineOp::LessEqual: *result = truth(x <= y); return true;
        case InlineOp::GreaterEqual: *result = truth(x >= y); return true;
        case InlineOp::NumberEqual: *result = truth(x == y); return true;
        default: return false;
    }
}

}  // namespace korva
