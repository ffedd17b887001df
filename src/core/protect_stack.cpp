/*
 * Maps the ProtectStack's storage once, committed lazily through MAP_NORESERVE, rewinds it, and
 * opens the reserve before reporting an overflow.
 */
#include "core/protect_stack.h"

#include <sys/mman.h>

#include "core/errors.h"

namespace korva {

ProtectStackState protect_stack;

void reserve_protect_stack(size_t entries) {
    if (protect_stack.base) return;
    void* p = mmap(nullptr, entries * sizeof(CellRef*), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) fatal_error("insufficient memory");
    protect_stack.base = static_cast<CellRef**>(p);
    protect_stack.reserve_end = protect_stack.base + entries;
    restore_protect_limit();
    protect_stack.top = protect_stack.base;
}

void reset_protect_stack() { protect_stack.top = protect_stack.base; }

void protect_stack_overflow() {
    // Opening the reserve lets the error report protect values of its own; a context frame's
    // restore keeps it back again.
    protect_stack.limit = protect_stack.reserve_end;
    abort_error("evaluation stack overflow");
}

}  // namespace korva
