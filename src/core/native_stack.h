// The native-stack budget. The interpreter runs on a large thread stack; the
// thresholds of the original 16 KiB budget are scaled so that the C++ frames
// between two checks always fit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

constexpr long StackScale = 128;
constexpr long StackLowReserve = 512 * StackScale;     // the last warning level
constexpr long GcStartReserve = 2048 * StackScale;     // a collection needs this much
constexpr long GcMarkReserve = 256 * StackScale;       // marking stops below this
// Enough for a recursion of a few hundred thousand calls; the ProtectStack
// and the ArgStack are sized to outlast it.
constexpr size_t InterpreterStackBytes = size_t{1} << 28;

extern long StackMark;
extern bool stack_warned;
extern uintptr_t native_stack_reference;
extern long native_stack_budget;

// Records the reference address of the current thread's stack and its budget.
void record_stack_reference(size_t budget_bytes);
long native_stack_remaining();
// The warning or the overflow error of check_native_stack.
void native_stack_low();
// Runs on every evaluation of a call form: the test stays inline.
inline void check_native_stack() {
    char here;
    long remaining = native_stack_budget - static_cast<long>(native_stack_reference - reinterpret_cast<uintptr_t>(&here));
    if ((stack_warned ? StackLowReserve : StackMark) > remaining) native_stack_low();
}
// The built-in loop re-arms the warning at every pass.
inline void rearm_stack_warning() { stack_warned = false; }

}  // namespace korva
