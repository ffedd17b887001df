// Complex numbers as pairs of doubles: the formulas behind the complex
// results of the transcendental functions and of complex division.
#pragma once

#include "numbers/number_value.h"

namespace korva {

struct ComplexPair {
    double re = 0.0;
    double im = 0.0;
};

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;

// Any number record as a pair; a real gets the imaginary part 0.0.
ComplexPair as_pair(NumberValue v);
// A real record as a double.
double as_double(NumberValue v);

// The magnitude, scaled so that the squares cannot overflow.
double complex_magnitude(double re, double im);
ComplexPair complex_multiply(ComplexPair a, ComplexPair b);
// The scaled method; a zero divisor is "illegal zero argument".
ComplexPair complex_divide(ComplexPair a, ComplexPair b);
// (log of the magnitude, angle); zero is "illegal zero argument".
ComplexPair complex_log(ComplexPair z);
// r at the angle theta; the four axis angles are taken exactly.
ComplexPair from_polar(double r, double theta);
ComplexPair complex_exp(ComplexPair z);
// The root with a non-negative real part; a negative real gives a positive
// imaginary root.
ComplexPair complex_sqrt(ComplexPair z);
// z to the power w; (1, 0) when w is zero.
ComplexPair complex_power(ComplexPair z, ComplexPair w);

}  // namespace korva
