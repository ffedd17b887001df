// + - * / MIN MAX through one accumulating loop over the working record.
#include <cmath>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "numbers/complex_pair.h"
#include "numbers/fixnum_args.h"
#include "numbers/number_builtins.h"
#include "numbers/number_value.h"

namespace korva {

namespace {

// Op selects the step that accumulate applies to each further argument.
enum class Op { Add, Subtract, Multiply, Divide, Min, Max };

// Two's complement wrap-around without signed overflow.
int32_t wrap_add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrap_sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// Integer steps turn the accumulator into a float when a result leaves int32 instead of wrapping.
void integer_step(Op op, NumberValue& acc, const NumberValue& operand) {
    int32_t a = acc.integer, b = operand.integer;
    switch (op) {
        case Op::Add: {
            int32_t sum = wrap_add(a, b);
            // Overflow happens only when both operands have the same sign and the sum's sign
            // differs. For example, 2147483647 + 1 wraps negative and becomes the float
            // 2147483648.0.
            if ((a < 0) == (b < 0) && (sum < 0) != (b < 0)) {
                acc = float_number(static_cast<double>(a) + b);
            } else {
                acc.integer = sum;
            }
            return;
        }
        case Op::Subtract: {
            int32_t difference = wrap_sub(a, b);
            // Overflow happens only when the signs differ and the result's sign differs from a's.
            // For example, -2147483648 - 1 wraps to positive and becomes a float.
            if ((a < 0) != (b < 0) && (difference < 0) != (a < 0)) {
                acc = float_number(static_cast<double>(a) - b);
            } else {
                acc.integer = difference;
            }
            return;
        }
        case Op::Multiply: {
            // The product is formed in double and compared with FixnumLimit. It is cast back to
            // int32 only within that limit.
            double product = static_cast<double>(a) * b;
            if (std::fabs(product) > FixnumLimit) {
                acc = float_number(product);
            } else {
                acc.integer = static_cast<int32_t>(product);
            }
            return;
        }
        case Op::Divide:
            // The divisor is checked before ratio_number is reached, and ratio_number builds the
            // quotient of the two integers.
            if (b == 0) illegal_zero_argument();
            acc = ratio_number(a, b);
            return;
        case Op::Min:
            // Min and Max replace only on a strict difference, so among equal values the earlier
            // one stays.
            if (b < a) acc.integer = b;
            return;
        case Op::Max:
            if (b > a) acc.integer = b;
            return;
    }
}

void float_step(Op op, NumberValue& acc, const NumberValue& operand) {
    double b = operand.flo;
    switch (op) {
        case Op::Add: acc.flo += b; return;
        case Op::Subtract: acc.flo -= b; return;
        case Op::Multiply: acc.flo *= b; return;
        case Op::Divide:
            // A divisor of -0.0 also compares equal to 0.0 and raises the error rather than
            // producing an infinity.
            if (b == 0.0) illegal_zero_argument();
            acc.flo /= b;
            return;
        case Op::Min:
            if (b < acc.flo) acc.flo = b;
            return;
        case Op::Max:
            if (b > acc.flo) acc.flo = b;
            return;
    }
}

void float_complex_step(Op op, NumberValue& acc, const NumberValue& operand, CellRef operand_cell) {
    double x = acc.float_re, y = acc.float_im, u = operand.float_re, v = operand.float_im;
    switch (op) {
        case Op::Add: acc.float_re = x + u, acc.float_im = y + v; return;
        case Op::Subtract: acc.float_re = x - u, acc.float_im = y - v; return;
        // This is (x+iy)(u+iv) = (xu − yv) + i(yu + xv). Division goes to complex_divide.
        case Op::Multiply: acc.float_re = x * u - y * v, acc.float_im = y * u + x * v; return;
        case Op::Divide: {
            ComplexPair q = complex_divide({x, y}, {u, v});
            acc.float_re = q.re, acc.float_im = q.im;
            return;
        }
        case Op::Min:
        // Complex numbers have no order, so the offending operand is reported.
        case Op::Max: bad_argument_type(operand_cell);
    }
}

void integer_complex_step(Op op, NumberValue& acc, NumberValue& operand, CellRef operand_cell) {
    // Parts are combined in double. For example, (1+2i)(3+4i) gives re = 3 − 8 = −5 and im = 6 + 4
    // = 10.
    double x = acc.complex_re, y = acc.complex_im, u = operand.complex_re, v = operand.complex_im;
    double re = 0, im = 0;
    switch (op) {
        case Op::Add: re = x + u, im = y + v; break;
        case Op::Subtract: re = x - u, im = y - v; break;
        case Op::Multiply: re = x * u - y * v, im = y * u + x * v; break;
        case Op::Divide:
            // Both values are widened before delegating, so the accumulator is float complex from
            // here on.
            widen_number(acc, FloatComplexKind);
            widen_number(operand, FloatComplexKind);
            float_complex_step(op, acc, operand, operand_cell);
            return;
        case Op::Min:
        case Op::Max: bad_argument_type(operand_cell);
    }
    // If either part exceeds FixnumLimit, the whole accumulator becomes float complex rather than
    // one part overflowing.
    if (std::fabs(re) > FixnumLimit || std::fabs(im) > FixnumLimit) {
        acc.kind = FloatComplexKind;
        acc.float_re = re;
        acc.float_im = im;
    } else {
        acc.complex_re = static_cast<int32_t>(re);
        acc.complex_im = static_cast<int32_t>(im);
    }
}

void ratio_step(Op op, NumberValue& acc, const NumberValue& operand) {
    int32_t r = operand.numerator, s = operand.denominator;
    switch (op) {
        case Op::Add: ratio_add(acc, r, s); return;
        // Negating in 64 bits first: -(-2147483648) does not fit.
        case Op::Subtract:
            if (r == INT32_MIN) {
                acc = float_number(static_cast<double>(acc.numerator) / acc.denominator - static_cast<double>(r) / s);
            } else {
                ratio_add(acc, -r, s);
            }
            return;
        case Op::Multiply: ratio_multiply(acc, r, s); return;
        case Op::Divide:
            if (r == 0) illegal_zero_argument();
            // Dividing by r/s is multiplying by its reciprocal s/r, which is why r is checked for
            // zero first.
            ratio_multiply(acc, s, r);
            return;
        case Op::Min:
            // Ratios are compared by cross-multiplying in double. For example, acc 1/3 against 1/2
            // compares 1·3 = 3 with 1·2 = 2, so Min keeps 1/3.
            if (static_cast<double>(r) * acc.denominator < static_cast<double>(acc.numerator) * s) acc = operand;
            return;
        case Op::Max:
            if (static_cast<double>(r) * acc.denominator > static_cast<double>(acc.numerator) * s) acc = operand;
            return;
    }
}

void apply_step(Op op, NumberValue& acc, NumberValue& operand, CellRef operand_cell) {
    // unify_kinds runs first so that the dispatch on acc.kind sees both values in one
    // representation.
    unify_kinds(acc, operand);
    switch (acc.kind) {
        case IntegerKind: integer_step(op, acc, operand); return;
        case FloatKind: float_step(op, acc, operand); return;
        case IntegerComplexKind: integer_complex_step(op, acc, operand, operand_cell); return;
        case FloatComplexKind: float_complex_step(op, acc, operand, operand_cell); return;
        case RatioKind: ratio_step(op, acc, operand); return;
    }
}

CellRef accumulate(Op op) {
    NumberValue acc, operand;
    // A single argument to - or / starts from 0 or 1. So (- 5) is 0 − 5 and (/ 4) is 1 divided by
    // 4. With more arguments, the first argument is the start value.
    if ((op == Op::Subtract || op == Op::Divide) && args_remaining == 1) {
        acc = integer_number(op == Op::Subtract ? 0 : 1);
    } else {
        fetch_number(acc);
    }
    // Each further argument is folded in, and its cell is kept for type errors.
    while (more_args()) {
        CellRef cell = fetch_number(operand);
        apply_step(op, acc, operand, cell);
    }
    return number_to_cell(acc);
}

}  // namespace

CellRef lisp_add() {
    int32_t a, b, sum;
    // When two_fixnum_args yields a and b and their sum fits in int32, the result is made
    // directly. Otherwise the general loop runs.
    if (two_fixnum_args(&a, &b) && !__builtin_add_overflow(a, b, &sum)) {
        consume_remaining_args();
        return make_integer(sum);
    }
    // With no arguments, + answers 0, since accumulate always fetches a first number.
    return more_args() ? accumulate(Op::Add) : number_to_cell(integer_number(0));
}
// With no arguments, * answers 1.
CellRef lisp_multiply() { return more_args() ? accumulate(Op::Multiply) : number_to_cell(integer_number(1)); }
CellRef lisp_subtract() {
    int32_t a, b, difference;
    if (two_fixnum_args(&a, &b) && !__builtin_sub_overflow(a, b, &difference)) {
        consume_remaining_args();
        return make_integer(difference);
    }
    return accumulate(Op::Subtract);
}
// Division, MIN and MAX have no branch for zero arguments, because accumulate fetches the first
// argument unconditionally.
CellRef lisp_divide() { return accumulate(Op::Divide); }
CellRef lisp_min() { return accumulate(Op::Min); }
CellRef lisp_max() { return accumulate(Op::Max); }

}  // namespace korva
