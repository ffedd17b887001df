// The math-library error hook: floating-point exceptions raised by a host
// math function become the interpreter's "domain", "overflow", "inaccurate"
// and "????" errors, showing the function's argument as a FLONUM.
#pragma once

namespace korva {

// Clears the host's exception flags before a math-library call.
void begin_math_call();
// Signals the error that the flags raised since begin_math_call name, if any;
// otherwise (underflow included) returns the library's result.
double end_math_call(double result, double argument);

// Calls fn(x) between the two.
template <typename Fn>
double checked_math(Fn fn, double x) {
    begin_math_call();
    return end_math_call(fn(x), x);
}

}  // namespace korva
