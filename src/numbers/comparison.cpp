// The sign predicates, EVENP and ODDP, and the numeric comparisons.
#include "core/arg_fetch.h"
#include "core/errors.h"
#include "numbers/fixnum_args.h"
#include "core/system_symbols.h"
#include "numbers/number_builtins.h"
#include "numbers/number_value.h"

namespace korva {

namespace {

// Lisp truth values: the symbol T for true, NIL for false.
CellRef truth(bool b) { return b ? sym::t : NIL; }

enum class Sign { Minus, Zero, Plus };

// Takes exactly one argument and reduces a FIXNUM, FLONUM or RATIO to a sign of -1, 0 or 1. It
// then answers whether that sign is the one asked for. A complex or non-number argument goes to
// bad_argument_type.
CellRef sign_test(Sign which) {
    CellRef x = next_arg();
    check_no_more_args();
    int sign;
    switch (type_byte(x)) {
        case Fixnum: sign = fixnum_value(x) > 0 ? 1 : fixnum_value(x) < 0 ? -1 : 0; break;
        case Flonum: sign = flonum_value(x) > 0.0 ? 1 : flonum_value(x) < 0.0 ? -1 : 0; break;
        // A ratio is never zero.
        case Ratio: sign = ratio_numerator(x) > 0 ? 1 : -1; break;
        default: bad_argument_type(x);
    }
    switch (which) {
        case Sign::Minus: return truth(sign < 0);
        case Sign::Zero: return truth(sign == 0);
        case Sign::Plus: return truth(sign > 0);
    }
    return NIL;
}

// Only a FIXNUM has a parity, read from its low bit. In two's complement that bit is also 1 for
// odd negatives (-3 ends in ...101). The answer is whether evenness matches want_even, so ODDP of
// 4 compares true with false and gives NIL. Floats and ratios get their own error messages.
CellRef parity_test(bool want_even) {
    CellRef x = next_arg();
    check_no_more_args();
    switch (type_byte(x)) {
        case Fixnum: return truth(((fixnum_value(x) & 1) == 0) == want_even);
        case Flonum: error_no_arg("bad floating point operation");
        case Ratio: error_no_arg("bad ratio operation");
        default: bad_argument_type(x);
    }
}

enum class Order { Less, LessEqual, GreaterEqual, Greater };

// For < with previous 2 and current 5 the sign is -1, so the pair is in order; equal neighbours
// (sign 0) pass only <= and >=.
bool in_order(Order order, int sign) {  // sign of (previous - current)
    switch (order) {
        case Order::Less: return sign < 0;
        case Order::LessEqual: return sign <= 0;
        case Order::GreaterEqual: return sign >= 0;
        case Order::Greater: return sign > 0;
    }
    return false;
}

// Checks the argument at the cursor before next_arg moves past it. Running out of arguments, or a
// non-real argument, is an error.
CellRef next_real_arg() {
    if (args_remaining < 1) error_no_arg("too few arguments");
    if (!is_real_cell(*arg_cursor)) bad_argument_type(*arg_cursor);
    return next_arg();
}

// Integers compare as integers until the first float or ratio; from then on
// every value is a double.
CellRef ordered(Order order) {
    int32_t a, b;
    // two_fixnum_args only reads the two values, so consume_remaining_args must pop them before
    // the quick answer is returned.
    if (two_fixnum_args(&a, &b)) {
        consume_remaining_args();
        return truth(in_order(order, a < b ? -1 : a > b ? 1 : 0));
    }
    CellRef first = next_real_arg();
    // integer_mode says which of previous_integer and previous holds the last value; only that one
    // is meaningful.
    bool integer_mode = type_byte(first) == Fixnum;
    int32_t previous_integer = integer_mode ? fixnum_value(first) : 0;
    double previous = integer_mode ? 0.0 : real_to_double(first);
    while (more_args()) {
        CellRef current = next_real_arg();
        int sign;
        if (integer_mode && type_byte(current) == Fixnum) {
            int32_t c = fixnum_value(current);
            sign = previous_integer < c ? -1 : previous_integer > c ? 1 : 0;
            previous_integer = c;
        } else {
            // At the first non-FIXNUM the last integer moves into previous, and every later value
            // compares as a double. For (< 1 2 2.5), 1 against 2 compares as integers, then 2.0 -
            // 2.5 = -0.5 gives sign -1.
            if (integer_mode) previous = previous_integer;
            integer_mode = false;
            double c = real_to_double(current);
            double difference = previous - c;
            sign = difference < 0 ? -1 : difference > 0 ? 1 : 0;
            previous = c;
        }
        // A pair out of order makes the answer NIL. The remaining arguments are popped unread, so
        // the argument stack ends empty either way, and later arguments are not type-checked.
        if (!in_order(order, sign)) {
            arg_cursor += args_remaining;
            args_remaining = 0;
            return NIL;
        }
    }
    return sym::t;
}

// Both records must already share one kind, as unify_kinds leaves them; only a's kind is read.
bool same_number(const NumberValue& a, const NumberValue& b) {
    switch (a.kind) {
        case IntegerKind: return a.integer == b.integer;
        case FloatKind: return a.flo == b.flo;
        case IntegerComplexKind: return a.complex_re == b.complex_re && a.complex_im == b.complex_im;
        case FloatComplexKind: return a.float_re == b.float_re && a.float_im == b.float_im;
        case RatioKind: return a.numerator == b.numerator && a.denominator == b.denominator;
    }
    return false;
}

// True when every argument equals the first; all arguments are checked.
bool all_equal_to_first() {
    int32_t a, b;
    if (two_fixnum_args(&a, &b)) {
        consume_remaining_args();
        return a == b;
    }
    NumberValue first, other;
    fetch_number(first);
    bool all_equal = true;
    while (more_args()) {
        // Each round widens a fresh copy, so first keeps its own kind for the next argument.
        NumberValue a = first;
        fetch_number(other);
        unify_kinds(a, other);
        // No early exit: every argument is still fetched, which type-checks and pops it.
        if (!same_number(a, other)) all_equal = false;
    }
    return all_equal;
}

}  // namespace

// Each built-in only picks the variant; fetching and checking arguments happen in the shared
// helpers.
CellRef lisp_minusp() { return sign_test(Sign::Minus); }
CellRef lisp_zerop() { return sign_test(Sign::Zero); }
CellRef lisp_plusp() { return sign_test(Sign::Plus); }
CellRef lisp_evenp() { return parity_test(true); }
CellRef lisp_oddp() { return parity_test(false); }
CellRef lisp_less() { return ordered(Order::Less); }
CellRef lisp_less_equal() { return ordered(Order::LessEqual); }
CellRef lisp_greater_equal() { return ordered(Order::GreaterEqual); }
CellRef lisp_greater() { return ordered(Order::Greater); }
// = and /= share one pass; /= answers T whenever some argument differs from the first.
CellRef lisp_number_equal() { return truth(all_equal_to_first()); }
CellRef lisp_number_not_equal() { return truth(!all_equal_to_first()); }

}  // namespace korva
