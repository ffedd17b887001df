// EXPT: exact integer and ratio powers where they fit, float powers through
// the library, and complex powers through exp(w log z).
#include <cmath>

#include "core/arg_fetch.h"
#include "heap/constructors.h"
#include "numbers/complex_pair.h"
#include "numbers/math_errors.h"
#include "numbers/math_results.h"
#include "numbers/number_builtins.h"

namespace korva {

namespace {

// A rounded double becomes a FIXNUM only between -2147483648 and FixnumLimit.
bool fits_fixnum(double integral) { return integral >= -2147483648.0 && integral <= FixnumLimit; }

bool is_odd(int32_t power) { return (power & 1) != 0; }

// |base| to the |power|, rounded to the integer the library's pow approximates.
double integral_power(double base, int32_t power) {
    // The +0.1 before floor absorbs a pow result just under the integer: 242.9999 becomes 243.
    return std::floor(math_pow(std::fabs(base), std::fabs(static_cast<double>(power))) + 0.1);
}

// Exact where it fits: 2^10 is 1024, (-2)^3 is -8, and 2^-3 is the ratio 1/8. A result outside the
// FIXNUM range becomes a float, and 0 to a negative power is an illegal zero argument.
CellRef fixnum_power(int32_t base, int32_t power) {
    if (power == 0) return make_integer(1);
    if (base == 0) {
        if (power > 0) return make_integer(0);
        illegal_zero_argument();
    }
    double r = integral_power(base, power);
    if (base < 0 && is_odd(power)) r = -r;
    if (power > 0) return fits_fixnum(r) ? make_integer(static_cast<int32_t>(r)) : make_flonum(r);
    return fits_fixnum(r) ? make_ratio(1, static_cast<int32_t>(r)) : make_flonum(1.0 / r);
}

// Raises numerator and denominator separately, and a negative power swaps them: (2/3)^-2 gives
// 9/4. A zero power gives the integer 1.
CellRef ratio_power(int32_t numerator, int32_t denominator, int32_t power) {
    if (power == 0) return make_integer(1);
    double a = integral_power(numerator, power);
    if (numerator < 0 && is_odd(power)) a = -a;
    double b = integral_power(denominator, power);
    if (fits_fixnum(a) && fits_fixnum(b)) {
        auto n = static_cast<int32_t>(a), d = static_cast<int32_t>(b);
        return power > 0 ? make_ratio(n, d) : make_ratio(d, n);
    }
    return make_flonum(power > 0 ? a / b : b / a);
}

// The magnitude comes from pow and the sign from the power's parity, so (-2.0)^3 is -8.0 and
// (-2.0)^2 is 4.0.
CellRef float_power(double base, int32_t power, CellRef base_argument) {
    if (power == 0) return make_flonum(1.0);
    if (base == 0.0) {
        if (power > 0) return make_flonum(0.0);
        illegal_zero_argument();
    }
    double w = math_pow(std::fabs(base), std::fabs(static_cast<double>(power)));
    if (base < 0.0 && is_odd(power)) w = -w;
    if (power > 0) return flonum_result(w, base_argument);
    // An underflowed w has a reciprocal too large for a double.
    return flonum_result(w == 0.0 ? HUGE_VAL : 1.0 / w, base_argument);
}

// For a non-integer real power, a negative base goes through complex_power, so (-8.0)^(1/3) is
// complex, not -2.0. A zero base with a negative power leaves s == 0 and is an illegal zero
// argument.
CellRef real_power(double base, double power, CellRef base_argument) {
    if (power == 0.0) return make_flonum(1.0);
    if (base == 0.0 && power > 0.0) return make_flonum(0.0);
    if (base < 0.0) return float_complex_result(complex_power({base, 0.0}, {power, 0.0}), base_argument);
    double s = math_pow(base, std::fabs(power));
    if (power > 0.0) return flonum_result(s, base_argument);
    if (s == 0.0) illegal_zero_argument();
    return flonum_result(1.0 / s, base_argument);
}

}  // namespace

CellRef lisp_expt() {
    CellRef base_argument = next_arg();
    CellRef power_argument = next_arg();
    check_no_more_args();
    if (!is_number_cell(base_argument) || !is_number_cell(power_argument)) bad_argument_types();
    NumberValue base, power;
    unpack_number(base_argument, base);
    unpack_number(power_argument, power);
    // An integer power keeps FIXNUM and ratio bases exact. A complex base with an integer power
    // breaks out to complex_power like any other complex case.
    if (power.kind == IntegerKind) {
        switch (base.kind) {
            case IntegerKind: return fixnum_power(base.integer, power.integer);
            case RatioKind: return ratio_power(base.numerator, base.denominator, power.integer);
            case FloatKind: return float_power(base.flo, power.integer, base_argument);
            default: break;
        }
    } else if (!is_complex_kind(power) && !is_complex_kind(base)) {
        return real_power(as_double(base), as_double(power), base_argument);
    }
    return float_complex_result(complex_power(as_pair(base), as_pair(power)), base_argument);
}

}  // namespace korva
