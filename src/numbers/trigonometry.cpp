// SIN, COS, TAN, ASIN, ACOS, ATAN and PHASE.
#include <cmath>

#include "core/arg_fetch.h"
#include "numbers/complex_pair.h"
#include "numbers/math_errors.h"
#include "numbers/math_results.h"
#include "numbers/number_builtins.h"

namespace korva {

namespace {

// Above this ratio of magnitudes the quotient y/x is not formed.
constexpr double SteepRatio = 1.0e50;

using RealFunction = double (*)(double);
using ComplexFunction = ComplexPair (*)(ComplexPair);

ComplexPair complex_sin(ComplexPair z) {
    return {math_sin(z.re) * math_cosh(z.im), math_cos(z.re) * math_sinh(z.im)};
}

ComplexPair complex_cos(ComplexPair z) {
    return {math_cos(z.re) * math_cosh(z.im), -(math_sin(z.re) * math_sinh(z.im))};
}

// -i (e^iz - e^-iz) / (e^iz + e^-iz)
ComplexPair complex_tan(ComplexPair z) {
    ComplexPair a = complex_exp({-z.im, z.re}), b = complex_exp({z.im, -z.re});
    ComplexPair q = complex_divide({a.re - b.re, a.im - b.im}, {a.re + b.re, a.im + b.im});
    return {q.im, -q.re};
}

// sqrt(1 - z^2)
ComplexPair root_of_one_minus_square(ComplexPair z) {
    return complex_sqrt({1.0 - z.re * z.re + z.im * z.im, -2.0 * z.re * z.im});
}

// -i log(iz + sqrt(1 - z^2))
ComplexPair complex_asin(ComplexPair z) {
    ComplexPair w = root_of_one_minus_square(z);
    ComplexPair l = complex_log({w.re - z.im, w.im + z.re});
    return {l.im, -l.re};
}

// -i log(z + i sqrt(1 - z^2))
ComplexPair complex_acos(ComplexPair z) {
    ComplexPair w = root_of_one_minus_square(z);
    ComplexPair l = complex_log({z.re - w.im, z.im + w.re});
    return {l.im, -l.re};
}

// (log(1 + iz) - log(1 - iz)) / 2i
ComplexPair complex_atan(ComplexPair z) {
    ComplexPair a = complex_log({1.0 - z.im, z.re}), b = complex_log({1.0 + z.im, -z.re});
    return complex_divide({a.re - b.re, a.im - b.im}, {0.0, 2.0});
}

// A real argument takes the library function, a complex one the formula.
CellRef real_or_complex(RealFunction real, ComplexFunction complex) {
    NumberValue v;
    CellRef argument = unary_number_arg(v);
    if (is_complex_kind(v)) return float_complex_result(complex(as_pair(v)), argument);
    return flonum_result(real(as_double(v)), argument);
}

// ASIN and ACOS leave the library's domain [-1, 1] for the complex formula.
CellRef arc_function(RealFunction real, ComplexFunction complex) {
    NumberValue v;
    CellRef argument = unary_number_arg(v);
    if (!is_complex_kind(v)) {
        double x = as_double(v);
        if (x >= -1.0 && x <= 1.0) return flonum_result(real(x), argument);
    }
    return float_complex_result(complex(as_pair(v)), argument);
}

double pair_angle(ComplexPair z) { return z.re == 0.0 && z.im == 0.0 ? 0.0 : math_atan2(z.im, z.re); }

// The arc tangent of y/x when the quotient would be meaningless: +-pi/2 by
// whether the two directions differ by more than a right angle.
ComplexPair steep_angle(ComplexPair y, ComplexPair x) {
    double d = pair_angle(y) - pair_angle(x);
    if (d < -Pi) {
        d += 2.0 * Pi;
    } else if (d > Pi) {
        d -= 2.0 * Pi;
    }
    return {std::fabs(d) > HalfPi ? -HalfPi : HalfPi, 0.0};
}

CellRef two_argument_atan() {
    NumberValue y, x;
    CellRef argument = fetch_number(y);
    fetch_number(x);
    check_no_more_args();
    unify_kinds(y, x);
    if (!is_complex_kind(y)) return flonum_result(math_atan2(as_double(y), as_double(x)), argument);
    ComplexPair yp = as_pair(y), xp = as_pair(x);
    double x_magnitude = complex_magnitude(xp.re, xp.im);
    if (x_magnitude == 0.0 || complex_magnitude(yp.re, yp.im) / x_magnitude > SteepRatio) {
        return float_complex_result(steep_angle(yp, xp), argument);
    }
    return float_complex_result(complex_atan(complex_divide(yp, xp)), argument);
}

}  // namespace

CellRef lisp_sin() { return real_or_complex(math_sin, complex_sin); }
CellRef lisp_cos() { return real_or_complex(math_cos, complex_cos); }
CellRef lisp_tan() { return real_or_complex(math_tan, complex_tan); }
CellRef lisp_asin() { return arc_function(math_asin, complex_asin); }
CellRef lisp_acos() { return arc_function(math_acos, complex_acos); }

CellRef lisp_atan() {
    if (args_remaining >= 2) return two_argument_atan();
    return real_or_complex(math_atan, complex_atan);
}

CellRef lisp_phase() {
    NumberValue v;
    CellRef argument = unary_number_arg(v);
    if (is_complex_kind(v)) return flonum_result(pair_angle(as_pair(v)), argument);
    return flonum_result(as_double(v) < 0.0 ? Pi : 0.0, argument);
}

}  // namespace korva
