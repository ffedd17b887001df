// The native-stack budget. The interpreter runs on a large thread stack; the
// thresholds of the original 16 KiB budget are scaled so that the C++ frames
// between two checks always fit. Lisp sees every stack figure in the original
// units (one unit is StackScale bytes), so programs that set a mark keep
// working.
#pragma once

#include <cstddef>
#include <cstdint>

#include "heap/cell.h"

namespace korva {

constexpr long StackScale = 128;
constexpr long StackLowUnits = 512;                      // the last warning level
constexpr long StackLowReserve = StackLowUnits * StackScale;
constexpr long GcStartReserve = 2048 * StackScale;     // a collection needs this much
constexpr long GcMarkReserve = 256 * StackScale;       // marking stops below this
// Enough for a recursion of a few hundred thousand calls; the ProtectStack
// and the ArgStack are sized to outlast it.
constexpr size_t InterpreterStackBytes = size_t{1} << 28;

extern long StackMark;  // in Lisp units
extern bool stack_warned;
extern uintptr_t native_stack_reference;
extern long native_stack_budget;
// The address below which the check reports, kept in step with the mark, the
// warned flag and the reference, so that the test on every call form is one
// comparison.
extern uintptr_t native_stack_floor;
void update_native_stack_floor();

// Records the reference address of the current thread's stack and its budget.
void record_stack_reference(size_t budget_bytes);
long native_stack_remaining();  // bytes
inline long stack_units_remaining() { return native_stack_remaining() / StackScale; }
// The warning or the overflow error of check_native_stack.
void native_stack_low();
// Runs on every evaluation of a call form: the test stays inline, in bytes.
inline void check_native_stack() {
    char here;
    if (reinterpret_cast<uintptr_t>(&here) < native_stack_floor) [[unlikely]]
        native_stack_low();
}
// The built-in loop re-arms the warning at every pass.
inline void rearm_stack_warning() {
    stack_warned = false;
    update_native_stack_floor();
}

CellRef lisp_set_stack_mark();

}  // namespace korva
