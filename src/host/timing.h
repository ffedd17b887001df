// Timing: TIME and the internal run-time and real-time clocks, in
// milliseconds since start-up. Run time leaves out the time spent waiting for
// the user and for child programs.
#pragma once

#include "heap/cell.h"

namespace korva {

long internal_real_time();
long internal_run_time();

CellRef lisp_time();
CellRef lisp_get_internal_run_time();
CellRef lisp_get_internal_real_time();

}  // namespace korva
