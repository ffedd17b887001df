// The pseudo-random generator (the minimal standard multiplicative generator,
// stepped with Schrage's method so that no product overflows 32 bits),
// RANDOM and MAKE-RANDOM-STATE.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

// One step: the new seed, which is also the step's output.
int32_t next_random_seed(int32_t seed);

CellRef lisp_random();
CellRef lisp_make_random_state();

}  // namespace korva
