// 1+ 1- ABS, and the complex-number constructors and accessors.
#include <cmath>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "numbers/fixnum_args.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "numbers/complex_pair.h"
#include "numbers/number_builtins.h"
#include "numbers/number_value.h"

namespace korva {

namespace {

NumberValue single_number_arg() {
    NumberValue value;
    unary_number_arg(value);
    return value;
}

// Adds delta in the argument's own kind. A step past the 32-bit range of an integer, or of an
// integer complex real part, becomes a float: 1+ of 2147483647 gives 2147483648.0.
CellRef add_one(NumberValue v, int delta) {
    switch (v.kind) {
        case IntegerKind:
            if (delta > 0 && v.integer == INT32_MAX) return make_flonum(2147483648.0);
            if (delta < 0 && v.integer == INT32_MIN) return make_flonum(-2147483649.0);
            return make_integer(v.integer + delta);
        case FloatKind: return make_flonum(v.flo + delta);
        case RatioKind: {
            double n = v.numerator, d = v.denominator;
            // (n + delta*d)/d equals n/d + delta, so 1/2 + 1 gives 3/2. When the new numerator
            // would leave the fixnum range, the sum is a flonum.
            if (delta > 0 ? n + d > FixnumLimit : n - d < -FixnumLimit) return make_flonum(n / d + delta);
            return make_ratio(static_cast<int32_t>(n + delta * d), v.denominator);
        }
        case IntegerComplexKind:
            if ((delta > 0 && v.complex_re == INT32_MAX) || (delta < 0 && v.complex_re == INT32_MIN)) {
                return make_float_complex(static_cast<double>(v.complex_re) + delta, v.complex_im);
            }
            return make_integer_complex(v.complex_re + delta, v.complex_im);
        case FloatComplexKind: return make_float_complex(v.float_re + delta, v.float_im);
    }
    return NIL;
}

}  // namespace

namespace {

CellRef step_by(int delta) {
    int32_t result;
    // A lone fixnum whose step does not overflow is answered without unpacking. Anything else,
    // argument errors included, takes the general path.
    if (args_remaining == 1 && fixnump(*arg_cursor) &&
        !__builtin_add_overflow(fixnum_value(*arg_cursor), delta, &result)) {
        consume_remaining_args();
        return make_integer(result);
    }
    return add_one(single_number_arg(), delta);
}

}  // namespace

CellRef lisp_one_plus() { return step_by(1); }
CellRef lisp_one_minus() { return step_by(-1); }

CellRef lisp_abs() {
    NumberValue v = single_number_arg();
    switch (v.kind) {
        case IntegerKind:
            // -INT32_MIN has no fixnum value, so its magnitude is a flonum.
            if (v.integer == INT32_MIN) return make_flonum(2147483648.0);
            return make_integer(v.integer < 0 ? -v.integer : v.integer);
        case FloatKind: return make_flonum(std::fabs(v.flo));
        case RatioKind:
            // The magnitude of -2147483648/d is no 32-bit numerator.
            if (v.numerator == INT32_MIN) return make_flonum(2147483648.0 / v.denominator);
            return make_ratio(v.numerator < 0 ? -v.numerator : v.numerator, v.denominator);
        // A complex number's absolute value is its magnitude, returned as a flonum.
        case IntegerComplexKind: return make_flonum(complex_magnitude(v.complex_re, v.complex_im));
        case FloatComplexKind: return make_flonum(complex_magnitude(v.float_re, v.float_im));
    }
    return NIL;
}

CellRef lisp_complex() {
    CellRef re = next_arg();
    // With one argument, a fixnum is returned unchanged. Any other real becomes a float complex
    // with a zero imaginary part, and real_to_double rejects non-reals.
    if (!more_args()) {
        if (type_byte(re) == Fixnum) return re;
        return make_float_complex(real_to_double(re), 0.0);
    }
    CellRef im = next_arg();
    check_no_more_args();
    if (!is_real_cell(re)) error_with_arg("not a number", re);
    if (!is_real_cell(im)) error_with_arg("not a number", im);
    return make_complex_from_reals(re, im);
}

CellRef lisp_conjugate() {
    CellRef x = next_arg();
    check_no_more_args();
    // A real is its own conjugate.
    if (type_byte(x) == Fixnum || type_byte(x) == Flonum || type_byte(x) == Ratio) return x;
    if (type_byte(x) != Complex) bad_argument_type(x);
    NumberValue v;
    unpack_number(x, v);
    if (v.kind == IntegerComplexKind) {
        // Negating an imaginary part of INT32_MIN leaves 32 bits, so the result is a float
        // complex.
        if (v.complex_im == INT32_MIN) return make_float_complex(v.complex_re, 2147483648.0);
        return make_integer_complex(v.complex_re, -v.complex_im);
    }
    return make_float_complex(v.float_re, -v.float_im);
}

CellRef lisp_realpart() {
    CellRef x = next_arg();
    check_no_more_args();
    if (type_byte(x) == Fixnum || type_byte(x) == Flonum) return x;
    if (type_byte(x) != Complex) bad_argument_type(x);
    // Slots 0 and 1 of a complex hold its real and imaginary parts.
    return slot(x, 0);
}

CellRef lisp_imagpart() {
    CellRef x = next_arg();
    check_no_more_args();
    // A real's imaginary part is a zero of the same representation.
    if (type_byte(x) == Fixnum) return make_integer(0);
    if (type_byte(x) == Flonum) return make_flonum(0.0);
    if (type_byte(x) != Complex) bad_argument_type(x);
    return slot(x, 1);
}

}  // namespace korva
