/*
 * These functions manage the one ArgStack and the global argument cursor. The stack is reserved
 * once with mmap and reset to an empty state in which entry 0 holds a NIL sentinel frame. Pushes
 * stop at a limit set StackReserveEntries below the real end. arg_stack_overflow raises the limit
 * to the real end before aborting, so the overflow report has room to push. restore_arg_limit puts
 * the reserve back afterwards.
 */
#include "core/arg_stack.h"

#include <sys/mman.h>

#include "core/errors.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"

namespace korva {

ArgStackState arg_stack;
CellRef* arg_cursor = nullptr;
int args_remaining = 0;

void reserve_arg_stack(size_t entries) {
    // A second reservation does nothing.
    if (arg_stack.base) return;
    // Pages are committed only as the stack grows.
    void* p = mmap(nullptr, entries * sizeof(CellRef), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) fatal_error("insufficient memory");
    arg_stack.base = static_cast<CellRef*>(p);
    arg_stack.reserve_end = arg_stack.base + entries;
    restore_arg_limit();
    reset_arg_stack();
}

void reset_arg_stack() {
    arg_stack.base[0] = NIL;  // the sentinel that ends every backtrace walk
    arg_stack.frame = arg_stack.base;
    arg_stack.top = arg_stack.base + 1;
    arg_cursor = arg_stack.top;
    args_remaining = 0;
}

void restore_arg_limit() { arg_stack.limit = arg_stack.reserve_end - StackReserveEntries; }

void arg_stack_overflow() {
    arg_stack.limit = arg_stack.reserve_end;
    abort_error("argument stack overflow");
}

int frame_arg_count(const CellRef* base) { return fixnum_value(base[2]); }

}  // namespace korva
