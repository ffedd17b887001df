#include "core/native_stack.h"

#include <cstdint>

#include "core/errors.h"
#include "heap/constructors.h"

namespace korva {

long StackMark = StackLowReserve;
bool stack_warned = false;

// Until a reference is recorded (unit tests) the stack counts as deep enough.
uintptr_t native_stack_reference = 0;
long native_stack_budget = 1L << 30;

void record_stack_reference(size_t budget_bytes) {
    char here;
    native_stack_reference = reinterpret_cast<uintptr_t>(&here);
    native_stack_budget = static_cast<long>(budget_bytes);
}

long native_stack_remaining() {
    if (native_stack_reference == 0) return native_stack_budget;
    char here;
    return native_stack_budget - static_cast<long>(native_stack_reference - reinterpret_cast<uintptr_t>(&here));
}

void native_stack_low() {
    long remaining = native_stack_remaining();
    long threshold = stack_warned ? StackLowReserve : StackMark;
    if (threshold <= remaining) return;
    stack_warned = true;
    if (remaining > StackLowReserve) {
        continuable_error("use full stack", "system stack is low, bytes left", make_integer(static_cast<int32_t>(remaining)));
        return;
    }
    abort_error("system stack overflow");
}

}  // namespace korva
