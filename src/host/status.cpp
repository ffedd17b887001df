/*
 * Counts the real time since start-up and, separately, the milliseconds spent waiting, which
 * callers add after each wait. print_status writes heap and stack figures to the error output.
 */
#include "host/status.h"

#include <cstdio>

#include "core/arg_stack.h"
#include "core/clock.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "host/console.h"
#include "heap/cell_store.h"
#include "streams/messages.h"

namespace korva {

namespace {
long waiting_ms = 0;
long clock_start = 0;
}  // namespace

void start_waiting_clock() {
    clock_start = real_time_ms();
    // Restarting the clock also forgets all waiting counted so far.
    waiting_ms = 0;
}

long waiting_clock_now() { return real_time_ms() - clock_start; }
void add_waiting_time(long ms) { waiting_ms += ms; }
long waiting_time_ms() { return waiting_ms; }

void print_status() {
    char text[200];
    // Each depth is the distance between that stack's limit and its top; snprintf cuts the text to
    // fit the 200-byte buffer.
    std::snprintf(text, sizeof text, "\n[ Free: %ld, Total: %ld, GC calls: %ld,\n  Edepth: %d, Adepth %d, Sdepth: %d ]",
                  heap.free_cells, heap.total_bytes, heap.collections,
                  static_cast<int>(protect_stack.limit - protect_stack.top),
                  static_cast<int>(arg_stack.limit - arg_stack.top), static_cast<int>(stack_units_remaining()));
    error_output_text(text);
    flush_console_output();
}

}  // namespace korva
