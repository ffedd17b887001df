// The math-library error hook: floating-point exceptions raised by a host
// math function become the interpreter's "domain", "overflow", "inaccurate"
// and "????" errors, showing the function's argument as a FLONUM. A NaN or an
// infinity that the library returns without raising a flag is caught too, so
// neither ever becomes a Lisp number.
#pragma once

#include "heap/cell.h"

namespace korva {

// Clears the host's exception flags before a math-library call.
void begin_math_call();
// Signals the error that the flags raised since begin_math_call name, or the
// one a non-finite result stands for; otherwise (underflow included) returns
// the library's result. A non-finite argument is passed through: it comes
// from an earlier step, and finite_or_error reports it at the end.
double end_math_call(double result, double argument);

// Calls fn(x) between the two.
template <typename Fn>
double checked_math(Fn fn, double x) {
    begin_math_call();
    return end_math_call(fn(x), x);
}

// The library functions of the transcendental built-ins, each through the hook.
double math_sqrt(double x);
double math_exp(double x);
double math_log(double x);
double math_sin(double x);
double math_cos(double x);
double math_tan(double x);
double math_asin(double x);
double math_acos(double x);
double math_atan(double x);
double math_sinh(double x);
double math_cosh(double x);
double math_pow(double x, double y);
double math_atan2(double y, double x);

// The last check of a result computed by plain arithmetic: a NaN or infinity
// from a finite Lisp argument means that a step overflowed ("overflow"); from
// an argument that is itself no finite number it is "domain". The error shows
// the argument, a real as a FLONUM.
double finite_or_error(double value, CellRef argument);

}  // namespace korva
