/*
 * Moves numbers between heap cells and NumberValue records, the working form of arithmetic.
 * unpack_number reads a FIXNUM, FLONUM, RATIO or COMPLEX cell into a record tagged with its kind.
 * unify_kinds widens two records to the kind common_kind picks, and number_to_cell builds a cell
 * from the result. fetch_number and unary_number_arg take records straight from the argument
 * stack. integer_gcd, ratio_add and ratio_multiply do exact ratio arithmetic, falling back to a
 * float when a numerator or denominator would pass FixnumLimit.
 */
#include "numbers/number_value.h"

#include <cmath>
#include <cstdlib>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

void illegal_zero_argument() { error_no_arg("illegal zero argument"); }

double real_to_double(CellRef cell) {
    switch (type_byte(cell)) {
        case Fixnum: return fixnum_value(cell);
        case Flonum: return flonum_value(cell);
        // The ratio 1/4 becomes 0.25; the division happens in double.
        case Ratio: return static_cast<double>(ratio_numerator(cell)) / ratio_denominator(cell);
        default: error_with_arg("not a number", cell);
    }
}

void unpack_number(CellRef cell, NumberValue& record) {
    switch (type_byte(cell)) {
        case Fixnum:
            record.kind = IntegerKind;
            record.integer = fixnum_value(cell);
            return;
        case Flonum:
            record.kind = FloatKind;
            record.flo = flonum_value(cell);
            return;
        case Ratio:
            record.kind = RatioKind;
            record.numerator = ratio_numerator(cell);
            record.denominator = ratio_denominator(cell);
            return;
        case Complex: {
            CellRef re = slot(cell, 0), im = slot(cell, 1);
            // A complex whose real part is a FIXNUM is taken as all-integer, and its imaginary
            // part is read as a FIXNUM too. Any other complex reads both parts through
            // real_to_double, so a ratio part becomes a float.
            if (type_byte(re) == Fixnum) {
                record.kind = IntegerComplexKind;
                record.complex_re = fixnum_value(re);
                record.complex_im = fixnum_value(im);
            } else {
                record.kind = FloatComplexKind;
                record.float_re = real_to_double(re);
                record.float_im = real_to_double(im);
            }
            return;
        }
        default: error_with_arg("not a number", cell);
    }
}

CellRef fetch_number(NumberValue& record) {
    // Unpacks before next_arg, so a non-number error is raised while the argument is still at the
    // cursor.
    if (args_remaining < 1) error_no_arg("too few arguments");
    unpack_number(*arg_cursor, record);
    return next_arg();
}

CellRef unary_number_arg(NumberValue& record) {
    CellRef argument = fetch_number(record);
    check_no_more_args();
    return argument;
}

// Widens in place and never narrows. A request that cannot be met, such as a float to an integer
// complex, returns the record unchanged. The ratio 1/2 widened to FloatKind becomes 0.5, and an
// integer widened to RatioKind becomes n/1.
void widen_number(NumberValue& r, NumberKind to) {
    if (r.kind == to) return;
    switch (to) {
        case FloatKind:
            if (r.kind == IntegerKind) {
                r.flo = r.integer;
            } else if (r.kind == RatioKind) {
                r.flo = static_cast<double>(r.numerator) / r.denominator;
            } else {
                return;
            }
            break;
        case IntegerComplexKind:
            if (r.kind != IntegerKind) return;
            r.complex_re = r.integer;
            r.complex_im = 0;
            break;
        case FloatComplexKind:
            switch (r.kind) {
                case IntegerKind: r.float_re = r.integer, r.float_im = 0.0; break;
                case FloatKind: r.float_re = r.flo, r.float_im = 0.0; break;
                case IntegerComplexKind: r.float_re = r.complex_re, r.float_im = r.complex_im; break;
                case RatioKind:
                    r.float_re = static_cast<double>(r.numerator) / r.denominator;
                    r.float_im = 0.0;
                    break;
                default: return;
            }
            break;
        case RatioKind:
            if (r.kind != IntegerKind) return;
            r.numerator = r.integer;
            r.denominator = 1;
            break;
        default: return;
    }
    r.kind = to;
}

NumberKind common_kind(NumberKind a, NumberKind b) {
    // Indexed by kind value, so the kinds must number 0 to 4 in the order of the first row.
    // Integer with ratio stays a ratio, and ratio with float becomes a float. An integer complex
    // meeting a float or a ratio becomes a float complex.
    static constexpr NumberKind Table[5][5] = {
        {IntegerKind, FloatKind, IntegerComplexKind, FloatComplexKind, RatioKind},
        {FloatKind, FloatKind, FloatComplexKind, FloatComplexKind, FloatKind},
        {IntegerComplexKind, FloatComplexKind, IntegerComplexKind, FloatComplexKind, FloatComplexKind},
        {FloatComplexKind, FloatComplexKind, FloatComplexKind, FloatComplexKind, FloatComplexKind},
        {RatioKind, FloatKind, FloatComplexKind, FloatComplexKind, RatioKind},
    };
    return Table[a][b];
}

void unify_kinds(NumberValue& a, NumberValue& b) {
    NumberKind kind = common_kind(a.kind, b.kind);
    widen_number(a, kind);
    widen_number(b, kind);
}

CellRef number_to_cell(const NumberValue& r) {
    switch (r.kind) {
        case IntegerKind: return make_integer(r.integer);
        case FloatKind: return make_flonum(r.flo);
        case IntegerComplexKind: return make_integer_complex(r.complex_re, r.complex_im);
        case FloatComplexKind: return make_float_complex(r.float_re, r.float_im);
        case RatioKind: return make_ratio(r.numerator, r.denominator);
    }
    return NIL;
}

int32_t integer_gcd(int32_t x, int32_t y) {
    // 64-bit remainders: -2147483648 rem -1 must not trap.
    int64_t a = x, b = y;
    // The first step divides by x, so x must be nonzero; lisp_gcd and lisp_lcm refuse or short-cut
    // zeros before calling. gcd(4, 6): 6 % 4 = 2, then 4 % 2 = 0, answering 2.
    for (;;) {
        b = b % a;
        if (b == 0) return static_cast<int32_t>(a);
        std::swap(a, b);
    }
}

// Adds r/s to the ratio in acc over the common denominator q/g*s, computed in doubles so that a
// result past the range can be seen. 1/6 + 1/4: g = 2, common = 12, numerator 3 + 2 = 5, giving
// 5/12.
void ratio_add(NumberValue& acc, int32_t r, int32_t s) {
    int32_t p = acc.numerator, q = acc.denominator;
    int32_t g = integer_gcd(s, q);
    double common = static_cast<double>(static_cast<int64_t>(q) / g) * s;
    double numerator = static_cast<double>(r) * (common / s) + static_cast<double>(p) * (common / q);
    if (std::fabs(numerator) > FixnumLimit || std::fabs(common) > FixnumLimit) {
        acc.kind = FloatKind;
        acc.flo = static_cast<double>(r) / s + static_cast<double>(p) / q;
        return;
    }
    acc.numerator = static_cast<int32_t>(numerator);
    acc.denominator = static_cast<int32_t>(common);
}

// Multiplies acc by r/s, cancelling r against q and s against p first so the products stay small.
// 2/3 * 3/4: g = 3 leaves 1/1 and 1/4, then h = 2 gives 1/2. A zero factor gives the integer 0.
void ratio_multiply(NumberValue& acc, int32_t r, int32_t s) {
    int32_t p = acc.numerator, q = acc.denominator;
    if (r == 0 || p == 0) {
        acc = integer_number(0);
        return;
    }
    int32_t g = integer_gcd(r, q);
    if (g > 1) r /= g, q /= g;
    int32_t h = integer_gcd(s, p);
    if (h > 1) s /= h, p /= h;
    double numerator = static_cast<double>(r) * p, denominator = static_cast<double>(s) * q;
    if (std::fabs(numerator) > FixnumLimit || std::fabs(denominator) > FixnumLimit) {
        acc.kind = FloatKind;
        acc.flo = numerator / denominator;
        return;
    }
    acc.numerator = static_cast<int32_t>(numerator);
    acc.denominator = static_cast<int32_t>(denominator);
}

}  // namespace korva
