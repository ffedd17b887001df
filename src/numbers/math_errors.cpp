/*
 * Turns the host's floating-point exception flags into Lisp errors. Each math_ wrapper clears the
 * flags, makes one library call, then lets end_math_call read the flags and the result. A
 * begin_math_call must be paired with an end_math_call, with no other floating-point work between
 * them, or flags from that work would be blamed on the call. finite_or_error is a separate last
 * check on a whole computed result.
 */
#include "numbers/math_errors.h"

#include <cfenv>
#include <cmath>

#include "core/errors.h"
#include "heap/constructors.h"
#include "numbers/number_value.h"

namespace korva {

namespace {

bool is_finite_number(CellRef number) {
    NumberValue v;
    unpack_number(number, v);
    // Widening to a float complex lets one test cover reals and complexes; a real gets the
    // imaginary part 0.0.
    widen_number(v, FloatComplexKind);
    return std::isfinite(v.float_re) && std::isfinite(v.float_im);
}

}  // namespace

void begin_math_call() { std::feclearexcept(FE_ALL_EXCEPT); }

double end_math_call(double result, double argument) {
    int raised = std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
    // Clearing again keeps this call's unexamined flags, such as underflow, from reaching the next
    // check.
    std::feclearexcept(FE_ALL_EXCEPT);
    // An infinite or NaN argument passes its result through, so log of +inf returns +inf here.
    if ((raised == 0 && std::isfinite(result)) || !std::isfinite(argument)) return result;
    const char* message;
    if (raised & FE_INVALID) {
        message = "domain";
    } else if (raised & FE_OVERFLOW) {
        message = "overflow";
    } else if (raised & FE_DIVBYZERO) {
        message = "????";  // a singularity
    } else {
        message = std::isnan(result) ? "domain" : "overflow";
    }
    error_with_arg(message, make_flonum(argument));
}

double math_sqrt(double x) { return checked_math([](double v) { return std::sqrt(v); }, x); }
double math_exp(double x) { return checked_math([](double v) { return std::exp(v); }, x); }
double math_log(double x) { return checked_math([](double v) { return std::log(v); }, x); }
double math_sin(double x) { return checked_math([](double v) { return std::sin(v); }, x); }
double math_cos(double x) { return checked_math([](double v) { return std::cos(v); }, x); }
double math_tan(double x) { return checked_math([](double v) { return std::tan(v); }, x); }
double math_asin(double x) { return checked_math([](double v) { return std::asin(v); }, x); }
double math_acos(double x) { return checked_math([](double v) { return std::acos(v); }, x); }
double math_atan(double x) { return checked_math([](double v) { return std::atan(v); }, x); }
double math_sinh(double x) { return checked_math([](double v) { return std::sinh(v); }, x); }
double math_cosh(double x) { return checked_math([](double v) { return std::cosh(v); }, x); }

// The hook shows the first argument; a non-finite second one is passed through too.
double math_pow(double x, double y) {
    begin_math_call();
    double result = std::pow(x, y);
    return std::isfinite(y) ? end_math_call(result, x) : result;
}

double math_atan2(double y, double x) {
    begin_math_call();
    double result = std::atan2(y, x);
    return std::isfinite(x) ? end_math_call(result, y) : result;
}

double finite_or_error(double value, CellRef argument) {
    if (std::isfinite(value)) return value;
    const char* message = is_finite_number(argument) ? "overflow" : "domain";
    // A real argument is shown as a FLONUM; a complex one is shown as the cell itself.
    error_with_arg(message, is_real_cell(argument) ? make_flonum(real_to_double(argument)) : argument);
}

}  // namespace korva
