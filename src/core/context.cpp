/*
 * Implements the exits along the frame chain. unwind_to throws an Unwind to the target, or to the
 * first interceptor in between. start_exit and the in-flight helpers carry an exit back as a
 * returned value instead. restore_state puts back the protect stack, environments, dynamic
 * bindings and argument stack saved in the frame. Pending frame markers are realized here, and the
 * error and break-level entry points unwind to the innermost frame of a given kind.
 */
#include "core/context.h"

#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/watched_values.h"
#include "heap/vector_space.h"
#include "streams/messages.h"

namespace korva {

// Null when no frame is live; constructors push onto it, while destructors, pop and restore_state
// move it back out.
ContextFrame* innermost_context = nullptr;
// Starts at 1 because an id of 0 means a frame whose marker has not been made.
int32_t next_context_id = 1;
int pending_marker_count = 0;
CellRef unwind_value = NIL;
PendingExit pending_exit;
ExitInFlight exit_in_flight;

// Only identity counts: a frame passed on the way lets the exception go on to an outer owner.
bool ContextFrame::resumes(const Unwind& u) {
    if (u.frame != this) return false;
    restore_state();
    return true;
}

bool ContextFrame::takes_exit(int* code) {
    if (exit_in_flight.target != this) return false;
    if (code) *code = exit_in_flight.code;
    // Cleared before restoring so exit_pending() is false for the code that continues after the
    // target.
    exit_in_flight.target = nullptr;
    restore_state();
    return true;
}

void ContextFrame::pop() {
    // Clearing linked_ keeps the destructor from unlinking the frame a second time.
    if (linked_) innermost_context = link;
    linked_ = false;
}

void ContextFrame::restore_state() {
    // Makes this frame innermost again, dropping any inner frames that were passed.
    innermost_context = this;
    protect_stack.top = saved_protect_top_;
    LexicalEnvironment = saved_lexical_;
    FunctionEnvironment = saved_function_;
    undo_dynamic_bindings(saved_dynamic_);
    arg_cursor = saved_cursor;
    args_remaining = saved_remaining;
    arg_stack.frame = saved_arg_frame_;
    arg_stack.top = saved_arg_top_;
    restore_protect_limit();
    restore_arg_limit();
}

void realize_pending_markers() {
    // Stops once the count reaches zero, since the pending frames are the innermost ones.
    for (ContextFrame* f = innermost_context; f && pending_marker_count != 0; f = f->link)
        if (f->marker_pending()) f->realize_marker();
}

void ContextFrame::realize_marker() {
    id = next_context_id;
    // Wraps from INT32_MAX back to 1, skipping 0 and never overflowing.
    next_context_id = next_context_id == INT32_MAX ? 1 : next_context_id + 1;
    bool block = marker_ == PendingBlockMarker;
    marker_ = RealizedMarker;
    --pending_marker_count;
    // The pending fields stay reachable through the protected copies while
    // the marker is made.
    Protected environment(marker_environment_), tail(marker_tail_), marker;
    if (block) {
        marker = make_cons(make_integer(id), tag);
    } else {
        // For example, statements a, (print x), b with saved_remaining 3: walking from the last
        // keeps their order, so the tags are (a b) and the marker is (id (a b)).
        for (int i = saved_remaining - 1; i >= 0; --i)
            if (!consp(saved_cursor[i])) marker = make_cons(saved_cursor[i], marker);
        marker = make_cons(marker, NIL);
        marker = make_cons(make_integer(id), marker);
    }
    // Entries are only ever pushed in front, so the tail is still there.
    CellRef entry = make_cons(marker, tail);
    // If nothing was pushed since the marker was due, the entry becomes the frame's head;
    // otherwise it goes right behind the later entries, in front of the old tail.
    if (car(environment) == tail) {
        set_car(environment, entry);
        return;
    }
    for (CellRef p = car(environment); consp(p); p = cdr(p)) {
        if (cdr(p) == tail) {
            set_cdr(p, entry);
            return;
        }
    }
}

void undo_dynamic_bindings(CellRef until) {
    // Each binding is (symbol . previous value); the walk stops at until, or at NIL if until is
    // not on the chain.
    while (DynamicBindings != until && DynamicBindings != NIL) {
        CellRef binding = car(DynamicBindings);
        set_global_value(car(binding), cdr(binding));
        DynamicBindings = cdr(DynamicBindings);
    }
}

void unwind_to(ContextFrame* target, int code, CellRef value) {
    ContextFrame* resumed = target;
    bool intercepted = false;
    // Only frames inside the target are checked; the innermost interceptor among them takes the
    // exit, which is kept in pending_exit for continue_pending_exit.
    for (ContextFrame* f = innermost_context; f && f != target; f = f->link) {
        if (f->kinds & Interceptor) {
            pending_exit = PendingExit{target, code, value};
            resumed = f;
            intercepted = true;
            break;
        }
    }
    // Unwind carries no value, so the value travels in unwind_value.
    unwind_value = value;
    throw Unwind{resumed, code, intercepted};
}

void start_exit(ContextFrame* target, int code, CellRef value) {
    unwind_value = value;
    exit_in_flight = ExitInFlight{target, code};
}

void raise_pending_exit() {
    // The exit is taken off first, so the exception is its only carrier while it propagates.
    ExitInFlight exit = suspend_exit();
    unwind_to(exit.target, exit.code, unwind_value);
}

ExitInFlight suspend_exit() {
    ExitInFlight exit = exit_in_flight;
    exit_in_flight.target = nullptr;
    return exit;
}

void unwind_to_kind(uint16_t kinds, const char* message) {
    // unwind_to does not return, so the innermost frame with any of the kinds wins, and the kinds
    // mask becomes the code.
    for (ContextFrame* f = innermost_context; f; f = f->link)
        if (f->kinds & kinds) unwind_to(f, kinds, NIL);
    // Without any frame the aborting error would look for one again.
    if (!innermost_context) fatal_error(message);
    abort_error(message);
}

void continue_pending_exit(ContextFrame& interceptor) {
    // Copied and popped first: if still linked, the interceptor would be the first frame unwind_to
    // finds and would stop its own exit again.
    PendingExit exit = pending_exit;
    interceptor.pop();
    unwind_to(exit.target, exit.code, exit.value);
}

void trap_error(const char* message, CellRef argument) {
    // Only the innermost error trap is used; with none, the call returns and its caller reports
    // the error itself.
    for (ContextFrame* f = innermost_context; f; f = f->link) {
        if (!(f->kinds & ErrorTrap)) continue;
        if (f->tag != NIL && message) print_error("error", nullptr, message, argument);
        unwind_to(f, ErrorTrap, NIL);
    }
}

void back_to_top_level() {
    debug_io_text("[ back to top level ]\n");
    unwind_to_kind(TopLevelTarget, "no top level");
}

void back_to_break_level() {
    // Batch mode has no break loop to return to, so the program ends.
    if (batch_mode) fatal_error("uncaught error");
    unwind_to_kind(BreakLevelTarget, "no previous break level");
}

void clean_up() {
    debug_io_text("[ back to previous break level ]\n");
    unwind_to_kind(CleanUpTarget, "not in a break loop");
}

void continue_break() { unwind_to_kind(ContinueTarget, "not in a break loop"); }

}  // namespace korva
