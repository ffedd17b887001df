// The cells the transcendental functions return, never an infinity or a NaN
// (see finite_or_error; `argument` is the Lisp argument an error shows), and
// their argument-type error.
#pragma once

#include "heap/cell.h"
#include "numbers/complex_pair.h"

namespace korva {

// LOG and EXPT name no argument when one is not a number.
[[noreturn]] void bad_argument_types();

CellRef flonum_result(double value, CellRef argument);
CellRef float_complex_result(ComplexPair value, CellRef argument);

}  // namespace korva
