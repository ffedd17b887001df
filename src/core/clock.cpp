/*
 * Reads the process CPU-time clock and the monotonic clock, and converts each timespec to whole
 * milliseconds, dropping the sub-millisecond part.
 */
#include "core/clock.h"

#include <ctime>

namespace korva {

namespace {
long to_ms(const timespec& t) { return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }
}  // namespace

long run_time_ms() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return to_ms(t);
}

long real_time_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return to_ms(t);
}

}  // namespace korva
