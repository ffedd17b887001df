// TRUNCATE FLOOR CEILING ROUND (two values), REM, MOD, FLOAT and RATIONAL.
#include <cmath>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "numbers/number_builtins.h"
#include "numbers/number_value.h"

namespace korva {

namespace {

enum class Rounding { Truncate, Floor, Ceiling, Round };

[[noreturn]] void bad_complex() { error_no_arg("bad complex number operation"); }

bool is_complex_kind(NumberKind k) { return k == IntegerComplexKind || k == FloatComplexKind; }

double round_quotient(Rounding mode, double q) {
    switch (mode) {
        case Rounding::Truncate: return std::trunc(q);
        case Rounding::Floor: return std::floor(q);
        case Rounding::Ceiling: return std::ceil(q);
        // For Round, ties go to the even integer: 2.5 gives ceil(2.0) = 2, 3.5 gives floor(4.0) =
        // 4, and -2.5 gives floor(-2.0) = -2. A non-tie such as 2.7 gives ceil(2.2) = 3.
        case Rounding::Round: {
            // Ties go to the even integer.
            double t = std::trunc(q);
            bool odd = std::fmod(t, 2.0) != 0.0;
            if ((odd && q >= 0) || (!odd && q < 0)) return std::floor(q + 0.5f);
            return std::ceil(q - 0.5f);
        }
    }
    return q;
}

// Stores both results in MultipleValues. The quotient is also returned as the primary value.
CellRef two_values(CellRef quotient, CellRef remainder) {
    MultipleValues.count = 2;
    MultipleValues.values[0] = quotient;
    MultipleValues.values[1] = remainder;
    return quotient;
}

double ratio_as_double(const NumberValue& v) { return static_cast<double>(v.numerator) / v.denominator; }

// x - q*y for ratios, exactly while the parts stay in 32 bits.
CellRef ratio_remainder(const NumberValue& x, const NumberValue& y, double q) {
    // A quotient beyond the fixnum range cannot go to ratio_multiply as an int32, so the remainder
    // is formed in doubles. Example: x = 7/2, y = 1/3 and q = 10 give the product 10/3 and the
    // remainder 1/6.
    if (std::fabs(q) >= FixnumLimit) return make_flonum(ratio_as_double(x) - q * ratio_as_double(y));
    NumberValue product = y;
    ratio_multiply(product, static_cast<int32_t>(q), 1);
    if (product.kind == FloatKind) return make_flonum(ratio_as_double(x) - product.flo);
    // Widening gives an integer product the n/1 form that ratio_add reads.
    if (product.kind == IntegerKind) widen_number(product, RatioKind);
    NumberValue remainder = x;
    // Negating INT32_MIN has no 32-bit value.
    if (product.numerator == INT32_MIN) return make_flonum(ratio_as_double(x) - ratio_as_double(product));
    ratio_add(remainder, -product.numerator, product.denominator);
    return number_to_cell(remainder);
}

CellRef rounding_division(Rounding mode) {
    NumberValue x, y;
    CellRef dividend = fetch_number(x);
    double q;
    // Both arguments are unified to one kind. A zero divisor is an error, and a complex kind
    // reaches bad_complex.
    if (more_args()) {
        fetch_number(y);
        check_no_more_args();
        unify_kinds(x, y);
        switch (x.kind) {
            case IntegerKind:
                if (y.integer == 0) illegal_zero_argument();
                q = static_cast<double>(x.integer) / y.integer;
                break;
            case FloatKind:
                if (y.flo == 0.0) illegal_zero_argument();
                q = x.flo / y.flo;
                break;
            case RatioKind:
                if (y.numerator == 0) illegal_zero_argument();
                q = ratio_as_double(x) / ratio_as_double(y);
                break;
            default: bad_complex();
        }
    } else {
        switch (x.kind) {
            // With one argument the divisor is 1 of the argument's kind. An integer is its own
            // quotient, with remainder 0.
            case IntegerKind: return two_values(dividend, make_integer(0));
            case FloatKind:
                y = float_number(1.0);
                q = x.flo;
                break;
            case RatioKind:
                y = ratio_number(1, 1);
                q = ratio_as_double(x);
                break;
            default: bad_complex();
        }
    }
    q = round_quotient(mode, q);
    Protected quotient;
    if (x.kind == IntegerKind) {
        // Only INT32_MIN / -1 = 2147483648 exceeds the fixnum range here, and it becomes a flonum.
        quotient = q > FixnumLimit ? make_flonum(q) : make_integer(static_cast<int32_t>(q));
        // The remainder x - y*q is taken modulo 2^32. The true remainder fits in 32 bits, so the
        // wrapped result equals it. TRUNCATE -7 2 gives q = -3 and remainder -1, and INT32_MIN /
        // -1 gives remainder 0.
        uint32_t product = static_cast<uint32_t>(y.integer) * static_cast<uint32_t>(static_cast<int64_t>(q));
        return two_values(quotient, make_integer(static_cast<int32_t>(static_cast<uint32_t>(x.integer) - product)));
    }
    // Quotients of magnitude 2147483647 and above stay flonums.
    quotient = std::fabs(q) >= FixnumLimit ? make_flonum(q) : make_integer(static_cast<int32_t>(q));
    if (x.kind == FloatKind) return two_values(quotient, make_flonum(x.flo - q * y.flo));
    return two_values(quotient, ratio_remainder(x, y, q));
}

// REM and MOD: the remainder of a truncating or flooring division.
CellRef remainder_of(bool floored) {
    NumberValue x, y;
    fetch_number(x);
    fetch_number(y);
    check_no_more_args();
    unify_kinds(x, y);
    if (is_complex_kind(x.kind)) bad_complex();
    if (x.kind == RatioKind) {
        if (y.numerator == 0) illegal_zero_argument();
        // For ratios, x/y is formed exactly. The numerator's remainder modulo its denominator,
        // kept over that denominator, is then multiplied by y. REM 7/2 1/3: x/y = 21/2, kept 1,
        // and 1/2 * 1/3 = 1/6. MOD -7/2 1/3: -21 - 2*floor(-10.5) = 1, which also gives 1/6.
        NumberValue q = x;
        ratio_multiply(q, y.denominator, y.numerator);
        // A quotient that left 32 bits sends both arguments to the float code below.
        if (q.kind == FloatKind) {
            x = float_number(ratio_as_double(x));
            y = float_number(ratio_as_double(y));
        } else {
            if (q.kind == IntegerKind) widen_number(q, RatioKind);
            int64_t n = q.numerator, d = q.denominator;
            int64_t kept = floored ? n - d * static_cast<int64_t>(std::floor(static_cast<double>(n) / d)) : n % d;
            q.numerator = static_cast<int32_t>(kept);
            ratio_multiply(q, y.numerator, y.denominator);
            return number_to_cell(q);
        }
    }
    if (x.kind == IntegerKind) {
        if (y.integer == 0) illegal_zero_argument();
        int64_t a = x.integer, b = y.integer;
        // 64-bit operands keep INT32_MIN % -1 from overflowing. MOD -7 2: floor(-3.5) = -4 and -7
        // + 8 = 1, while REM gives -1.
        if (!floored) return make_integer(static_cast<int32_t>(a % b));
        double f = std::floor(static_cast<double>(a) / static_cast<double>(b));
        return make_integer(static_cast<int32_t>(a - b * static_cast<int64_t>(f)));
    }
    if (y.flo == 0.0) illegal_zero_argument();
    double q = x.flo / y.flo;
    return make_flonum(x.flo - (floored ? std::floor(q) : std::trunc(q)) * y.flo);
}

}  // namespace

CellRef lisp_truncate() { return rounding_division(Rounding::Truncate); }
CellRef lisp_floor() { return rounding_division(Rounding::Floor); }
CellRef lisp_ceiling() { return rounding_division(Rounding::Ceiling); }
CellRef lisp_round() { return rounding_division(Rounding::Round); }
CellRef lisp_rem() { return remainder_of(false); }
CellRef lisp_mod() { return remainder_of(true); }

CellRef lisp_float() {
    CellRef x = next_arg();
    // An optional second argument must be a flonum, but its value is not used. Every real argument
    // gives a flonum.
    if (more_args()) next_flonum_arg();
    check_no_more_args();
    switch (type_byte(x)) {
        case Fixnum: return make_flonum(fixnum_value(x));
        case Flonum: return make_flonum(flonum_value(x));
        case Ratio: return make_flonum(real_to_double(x));
        case Complex: bad_complex();
        default: error_with_arg("not a number", x);
    }
}

CellRef lisp_rational() {
    CellRef x = next_arg();
    check_no_more_args();
    switch (type_byte(x)) {
        case Fixnum:
        case Ratio: return x;
        case Complex: bad_complex();
        case Flonum: break;
        default: error_with_arg("not a number", x);
    }
    double value = flonum_value(x);
    bool negative = value < 0;
    int e = 0;
    // frexp gives |value| = m * 2^e with m in [0.5, 1). m is doubled until it is whole, e reaches
    // -30, or m exceeds 1073741823, and any fraction left in m is then dropped. For 0.75, m
    // becomes 1.5 and then 3 with e = -2, giving 3/4.
    double m = std::frexp(std::fabs(value), &e);
    while (m != std::trunc(m) && e >= -29 && m <= 1073741823.0) {
        m *= 2;
        --e;
    }
    // A non-negative e means the value is a whole number. A whole number beyond the fixnum range
    // is returned as the same flonum.
    if (e >= 0) {
        if (std::fabs(value) > FixnumLimit) return x;
        return make_integer(static_cast<int32_t>(value));
    }
    int32_t numerator = static_cast<int32_t>(std::trunc(m));
    // Below 2^-30 nothing of the value survives.
    if (numerator == 0) return make_integer(0);
    return make_ratio(negative ? -numerator : numerator, static_cast<int32_t>(1) << -e);
}

}  // namespace korva
