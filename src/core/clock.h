// The run-time and real-time clocks, in milliseconds.
#pragma once

namespace korva {

long run_time_ms();   // processor time of this process: waiting is excluded
long real_time_ms();  // elapsed time since an arbitrary fixed point

}  // namespace korva
