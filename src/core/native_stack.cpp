/*
 * Measures the native stack from the address of a local variable against a reference address
 * recorded on the interpreter thread, counting the stack as growing toward lower addresses. A
 * floor address is kept precomputed from the reference, the budget, the mark and the warned flag,
 * so the inline check is one comparison. Crossing it gives a continuable warning first and then,
 * at the last level, an abort. Any change to the mark, the flag or the reference has to be
 * followed by update_native_stack_floor.
 */
#include "core/native_stack.h"

#include <cstdint>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "heap/constructors.h"

namespace korva {

// The warning level starts at the last level.
long StackMark = StackLowUnits;
bool stack_warned = false;

// Until a reference is recorded (unit tests) the stack counts as deep enough.
uintptr_t native_stack_reference = 0;
long native_stack_budget = 1L << 30;
uintptr_t native_stack_floor = 0;

// The threshold in bytes is the mark, or only the last level once warned. Example: with the mark
// at 512 units the threshold is 512 * 128 = 65536 bytes, so with a budget of 1 << 28 the floor is
// reference - 268435456 + 65536.
void update_native_stack_floor() {
    if (native_stack_reference == 0) return;
    long threshold = (stack_warned ? StackLowUnits : StackMark) * StackScale;
    // remaining < threshold  <=>  address < reference - budget + threshold
    native_stack_floor = native_stack_reference - static_cast<uintptr_t>(native_stack_budget) +
                         static_cast<uintptr_t>(threshold);
}

void record_stack_reference(size_t budget_bytes) {
    char here;
    native_stack_reference = reinterpret_cast<uintptr_t>(&here);
    native_stack_budget = static_cast<long>(budget_bytes);
    update_native_stack_floor();
}

// Bytes left are the budget minus the distance from the reference down to the current frame.
long native_stack_remaining() {
    if (native_stack_reference == 0) return native_stack_budget;
    char here;
    return native_stack_budget - static_cast<long>(native_stack_reference - reinterpret_cast<uintptr_t>(&here));
}

// Once warned the threshold drops to the last level, so the same mark does not warn again. Above
// the last level the error is continuable; at or below it the evaluation aborts.
void native_stack_low() {
    long remaining = stack_units_remaining();
    long threshold = stack_warned ? StackLowUnits : StackMark;
    if (threshold <= remaining) return;
    stack_warned = true;
    update_native_stack_floor();
    if (remaining > StackLowUnits) {
        continuable_error("use full stack", "system stack is low, bytes left", make_integer(static_cast<int32_t>(remaining)));
        return;
    }
    abort_error("system stack overflow");
}

// Further arguments are not checked.
CellRef lisp_set_stack_mark() {
    // The mark is clamped. Example: with 2000 units left, a mark of 1800 exceeds 2000 - 512 = 1488
    // and becomes 2000, and a mark of 100 is raised to 512. The previous mark is returned.
    long mark = fixnum_value(next_fixnum_arg());
    long remaining = stack_units_remaining();
    if (mark > remaining - StackLowUnits) mark = remaining;
    if (mark <= StackLowUnits) mark = StackLowUnits;
    long previous = StackMark;
    StackMark = mark;
    update_native_stack_floor();
    return make_integer(static_cast<int32_t>(previous));
}

}  // namespace korva
