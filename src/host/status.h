// The status line and the clock of time spent waiting for the user.
#pragma once

namespace korva {

void start_waiting_clock();
long waiting_clock_now();  // milliseconds of real time
void add_waiting_time(long ms);
// Milliseconds spent waiting for console input or child programs.
long waiting_time_ms();

void print_status();

}  // namespace korva
