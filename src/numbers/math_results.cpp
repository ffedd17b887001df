/*
 * Builds FLONUM and float-complex result cells after finite_or_error checks each part, so one
 * non-finite part signals an error instead of building a cell.
 */
#include "numbers/math_results.h"

#include "core/errors.h"
#include "heap/constructors.h"
#include "numbers/math_errors.h"

namespace korva {

void bad_argument_types() { error_no_arg("bad argument type(s)"); }

CellRef flonum_result(double value, CellRef argument) { return make_flonum(finite_or_error(value, argument)); }

CellRef float_complex_result(ComplexPair value, CellRef argument) {
    return make_float_complex(finite_or_error(value.re, argument), finite_or_error(value.im, argument));
}

}  // namespace korva
