// The ArgStack and its ArgFrames, and the argument cursor through which
// built-ins read their arguments.
//
// ArgFrame layout: [0] FIXNUM distance back to the previous frame's entry 0,
// [1] the function, [2] FIXNUM argument count n, [3 .. n+2] the arguments.
#pragma once

#include <cstddef>

#include "heap/cell.h"
#include "heap/constructors.h"

namespace korva {

struct ArgStackState {
    CellRef* base = nullptr;
    CellRef* top = nullptr;    // next free entry
    CellRef* frame = nullptr;  // entry 0 of the innermost frame
    CellRef* limit = nullptr;        // where pushes stop: a reserve is kept back
    CellRef* reserve_end = nullptr;  // the real end; the reserve serves the overflow report
};

// Sized so that the native stack, not this one, bounds recursion.
constexpr size_t ArgStackEntries = size_t{1} << 25;

extern ArgStackState arg_stack;
extern CellRef* arg_cursor;
extern int args_remaining;

void reserve_arg_stack(size_t entries);
void reset_arg_stack();
// Keeps the reserve back again (every context frame's restore does this).
void restore_arg_limit();
[[noreturn]] void arg_stack_overflow();

inline void push_arg(CellRef value) {
    if (arg_stack.top == arg_stack.limit) [[unlikely]] arg_stack_overflow();
    *arg_stack.top++ = value;
}

// Pushes entries 0-2 and returns the new frame's base; the caller pushes the
// arguments and then calls close_frame. Nothing allocates here, so values
// the caller holds stay valid until they are pushed.
inline CellRef* open_frame(CellRef function) {
    if (arg_stack.limit - arg_stack.top < 3) [[unlikely]] arg_stack_overflow();
    CellRef* base = arg_stack.top;
    base[0] = NIL;
    base[1] = function;
    base[2] = NIL;
    arg_stack.top = base + 3;
    return base;
}
// While a frame is open its count entry may hold the argument forms still to
// be evaluated, which keeps them reachable.
inline void hold_forms_in_open_frame(CellRef* base, CellRef forms) { base[2] = forms; }
// The frame below stays the innermost until this frame is closed, so the
// distance to it is known only now.
inline void close_frame(CellRef* base, int count) {
    base[0] = make_integer(static_cast<int32_t>(base - arg_stack.frame));
    base[2] = make_integer(count);
    arg_stack.frame = base;
}
inline void pop_arg_frame() {
    arg_stack.top = arg_stack.frame;
    arg_stack.frame -= fixnum_value(arg_stack.frame[0]);
}

inline CellRef frame_function(const CellRef* base) { return base[1]; }
int frame_arg_count(const CellRef* base);
inline CellRef* frame_args(CellRef* base) { return base + 3; }

// Saves the argument cursor and restores it on scope exit, so a built-in that
// calls other functions keeps its own cursor.
class ArgCursorGuard {
public:
    ArgCursorGuard() : cursor_(arg_cursor), remaining_(args_remaining) {}
    ~ArgCursorGuard() {
        arg_cursor = cursor_;
        args_remaining = remaining_;
    }
    ArgCursorGuard(const ArgCursorGuard&) = delete;
    ArgCursorGuard& operator=(const ArgCursorGuard&) = delete;

private:
    CellRef* cursor_;
    int remaining_;
};

}  // namespace korva
