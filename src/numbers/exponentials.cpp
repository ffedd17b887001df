// SQRT, EXP and LOG.
#include "core/arg_fetch.h"
#include "core/errors.h"
#include "numbers/complex_pair.h"
#include "numbers/math_errors.h"
#include "numbers/math_results.h"
#include "numbers/number_builtins.h"

namespace korva {

namespace {

// A positive real takes the real logarithm. Zero, a negative real or a complex goes through
// complex_log, so (log -1) is (0, Pi) and (log 0) is an illegal zero argument.
CellRef log_of_one(CellRef argument) {
    NumberValue v;
    unpack_number(argument, v);
    if (!is_complex_kind(v)) {
        double x = as_double(v);
        if (x > 0.0) return flonum_result(math_log(x), argument);
    }
    return float_complex_result(complex_log(as_pair(v)), argument);
}

// The answer is real only when both argument and base are positive reals; a base of 1 has
// logarithm 0 and is refused. Any other case is the quotient of two complex logarithms.
CellRef log_to_base(CellRef argument, CellRef base_argument) {
    NumberValue v, base;
    unpack_number(argument, v);
    unpack_number(base_argument, base);
    if (!is_complex_kind(v) && !is_complex_kind(base)) {
        double x = as_double(v), b = as_double(base);
        if (x > 0.0 && b > 0.0) {
            double log_base = math_log(b);
            if (log_base == 0.0) error_no_arg("logarith to a unit base");
            return flonum_result(math_log(x) / log_base, argument);
        }
    }
    return float_complex_result(complex_divide(complex_log(as_pair(v)), complex_log(as_pair(base))), argument);
}

}  // namespace

CellRef lisp_sqrt() {
    NumberValue v;
    CellRef argument = unary_number_arg(v);
    if (is_complex_kind(v)) return float_complex_result(complex_sqrt(as_pair(v)), argument);
    double x = as_double(v);
    // A negative real gets a purely imaginary root: (sqrt -4) is (0.0, 2.0).
    if (x >= 0.0) return flonum_result(math_sqrt(x), argument);
    return float_complex_result({0.0, math_sqrt(-x)}, argument);
}

CellRef lisp_exp() {
    NumberValue v;
    CellRef argument = unary_number_arg(v);
    if (is_complex_kind(v)) return float_complex_result(complex_exp(as_pair(v)), argument);
    return flonum_result(math_exp(as_double(v)), argument);
}

CellRef lisp_log() {
    CellRef argument = next_arg();
    // One argument gives the natural logarithm, two the logarithm to the second as base; a third
    // is refused by check_no_more_args.
    if (!more_args()) {
        if (!is_number_cell(argument)) bad_argument_types();
        return log_of_one(argument);
    }
    CellRef base = next_arg();
    check_no_more_args();
    if (!is_number_cell(argument) || !is_number_cell(base)) bad_argument_types();
    return log_to_base(argument, base);
}

}  // namespace korva
