/*
 * Does complex arithmetic on pairs of doubles: as_pair and as_double widen a NumberValue record,
 * and the remaining functions build on one another. complex_magnitude feeds complex_log and
 * complex_sqrt, and complex_log and complex_exp feed complex_power. Magnitudes near either end of
 * the double range are scaled by exact powers of two before squaring or taking logarithms. Library
 * calls go through the math_ wrappers, so a domain or overflow fault there is signalled rather
 * than returned.
 */
#include "numbers/complex_pair.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "numbers/math_errors.h"

namespace korva {

namespace {

constexpr double Sqrt2 = 1.4142135623730951;
constexpr double Ln2 = 0.6931471805599453;
// Scaling by powers of two is exact: it brings a magnitude that overflows, or
// one below the normal range that has lost digits, back into range.
constexpr double HugeMagnitude = DBL_MAX / 2;
constexpr int TinyScale = 54;

}  // namespace

ComplexPair as_pair(NumberValue v) {
    widen_number(v, FloatComplexKind);
    return {v.float_re, v.float_im};
}

double as_double(NumberValue v) {
    widen_number(v, FloatKind);
    return v.flo;
}

double complex_magnitude(double re, double im) {
    // A NaN part must not pass for a zero magnitude.
    if (std::isnan(re) || std::isnan(im)) return re + im;
    double s = std::max(std::fabs(re), std::fabs(im));
    // With NaNs gone, only s == 0 fails s > 0. Dividing by s keeps a and b within [-1, 1]: (3e200,
    // 4e200) gives s = 4e200, a = 0.75, b = 1, and 4e200 * sqrt(1.5625) = 5e200 with no overflow.
    if (!(s > 0.0)) return 0.0;
    double a = re / s, b = im / s;
    return s * std::sqrt(a * a + b * b);
}

ComplexPair complex_multiply(ComplexPair a, ComplexPair b) {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}

ComplexPair complex_divide(ComplexPair a, ComplexPair b) {
    double x = a.re, y = a.im, u = b.re, v = b.im;
    // Both branches divide through by the larger of the divisor's parts, so t is at most 1 in
    // size. When |v| < |u|, u cannot be zero. Reaching the second branch with v == 0 means both
    // parts are zero.
    if (std::fabs(v) < std::fabs(u)) {
        double t = v / u, den = u + v * t;
        return {(x + y * t) / den, (y - x * t) / den};
    }
    if (v == 0.0) illegal_zero_argument();
    double t = u / v, den = v + u * t;
    return {(x * t + y) / den, (y * t - x) / den};
}

ComplexPair complex_log(ComplexPair z) {
    double m = complex_magnitude(z.re, z.im);
    if (m == 0.0) illegal_zero_argument();
    double log_m;
    // log|z| is log|z/2| + ln 2 for a magnitude near DBL_MAX, and log|z*2^54| - 54 ln 2 for one
    // below the normal range. The angle always comes from the unscaled parts.
    if (m > HugeMagnitude) {
        log_m = math_log(complex_magnitude(z.re * 0.5, z.im * 0.5)) + Ln2;
    } else if (m < DBL_MIN) {
        double scale = std::ldexp(1.0, TinyScale);
        log_m = math_log(complex_magnitude(z.re * scale, z.im * scale)) - TinyScale * Ln2;
    } else {
        log_m = math_log(m);
    }
    return {log_m, math_atan2(z.im, z.re)};
}

ComplexPair from_polar(double r, double theta) {
    // The axis angles are exact, so exp of (0, Pi) gives (-1, 0) rather than an imaginary part
    // near 1.2e-16 from sin(Pi).
    if (theta == 0.0) return {r, 0.0};
    if (theta == HalfPi) return {0.0, r};
    if (theta == Pi) return {-r, 0.0};
    if (theta == -HalfPi) return {0.0, -r};
    return {r * math_cos(theta), r * math_sin(theta)};
}

ComplexPair complex_exp(ComplexPair z) { return from_polar(math_exp(z.re), z.im); }

ComplexPair complex_sqrt(ComplexPair z) {
    double x = z.re, y = z.im;
    double m = complex_magnitude(x, y);
    if (m == 0.0) return {0.0, 0.0};
    // The root of z * 4^k is the root of z times 2^k.
    if (m > HugeMagnitude) {
        ComplexPair root = complex_sqrt({x * 0.25, y * 0.25});
        return {root.re * 2.0, root.im * 2.0};
    }
    if (m < DBL_MIN) {
        // The value goes up by 2^108 and the root comes back down by 2^54, half the exponent.
        double up = std::ldexp(1.0, 2 * TinyScale), down = std::ldexp(1.0, -TinyScale);
        ComplexPair root = complex_sqrt({x * up, y * up});
        return {root.re * down, root.im * down};
    }
    // t is sqrt(2) times the larger part of the root, and the smaller part is found by dividing y,
    // with no subtraction. (3, 4): m = 5, t = sqrt 8, root (2, 1). For x < 0 the imaginary part
    // takes y's sign: (-3, 4) gives (1, 2).
    double t = std::sqrt(std::fabs(x) + m);
    if (!(x < 0.0)) return {t / Sqrt2, y / (t * Sqrt2)};
    double signed_t = y < 0.0 ? -t : t;
    return {y / (signed_t * Sqrt2), signed_t / Sqrt2};
}

ComplexPair complex_power(ComplexPair z, ComplexPair w) {
    // A zero exponent answers 1 before complex_log can reject a zero base, so 0 to the power 0 is
    // 1.
    if (complex_magnitude(w.re, w.im) == 0.0) return {1.0, 0.0};
    return complex_exp(complex_multiply(w, complex_log(z)));
}

}  // namespace korva
