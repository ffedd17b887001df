#include "numbers/math_errors.h"

#include <cfenv>

#include "core/errors.h"
#include "heap/constructors.h"

namespace korva {

void begin_math_call() { std::feclearexcept(FE_ALL_EXCEPT); }

double end_math_call(double result, double argument) {
    int raised = std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
    if (raised == 0) return result;
    const char* message = "????";
    if (raised & FE_INVALID) {
        message = "domain";
    } else if (raised & FE_OVERFLOW) {
        message = "overflow";
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    error_with_arg(message, make_flonum(argument));
}

}  // namespace korva
