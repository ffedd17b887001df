// The commonest calls of arithmetic and comparison, two FIXNUM arguments,
// answered without the number tower.
#pragma once

#include "core/arg_stack.h"
#include "heap/cell.h"

namespace korva {

// True when exactly two arguments remain and both are FIXNUMs; their values
// are stored, and nothing is consumed yet (an overflow takes the long way).
inline bool two_fixnum_args(int32_t* a, int32_t* b) {
    if (args_remaining != 2 || type_byte(arg_cursor[0]) != Fixnum || type_byte(arg_cursor[1]) != Fixnum) return false;
    *a = fixnum_value(arg_cursor[0]);
    *b = fixnum_value(arg_cursor[1]);
    return true;
}

inline void consume_remaining_args() {
    arg_cursor += args_remaining;
    args_remaining = 0;
}

}  // namespace korva
