// Context frames and non-local exits.
//
// A ContextFrame lives in the native frame of its owner and links itself into
// the chain on construction. An exit reaches its owner in one of two ways:
//  - inside the evaluator, as a returned value: start_exit records the exit in
//    flight and every exit-aware caller returns at once until the target's
//    owner takes it (takes_exit), which is about as cheap as a function call;
//  - from anywhere else, as an exception: unwind_to throws an Unwind naming
//    the frame to resume, the owner catches it and checks that it is the
//    target (resumes). The public entry points of the evaluator turn an exit
//    still in flight into this exception, so code outside it sees only that.
// Either way the target frame restores the interpreter's state. Destructors
// unlink frames, so frames passed on the way simply disappear.
#pragma once

#include <cstdint>

#include "core/arg_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell.h"
#include "heap/constructors.h"

namespace korva {

enum ContextKind : uint16_t {
    GoTarget = 1,
    ReturnTarget = 2,
    ThrowTarget = 4,
    ErrorTrap = 8,
    CleanUpTarget = 16,
    ContinueTarget = 32,
    TopLevelTarget = 64,
    BreakLevelTarget = 128,
    Interceptor = 256,
};

class ContextFrame;
extern ContextFrame* innermost_context;
// Frame identities are serial numbers, never reused while a marker can hold one.
extern int32_t next_context_id;
// Frames whose marker is still pending: they are the innermost frames with
// markers, since realizing makes every pending one at once.
extern int pending_marker_count;
void undo_dynamic_bindings(CellRef until);

// The exception of every non-local exit. The value travels in unwind_value.
struct Unwind {
    ContextFrame* frame;  // the frame whose owner resumes
    int code;
    bool intercepted;     // stopped on its way: the owner continues pending_exit
};

// The exception that leaves the program through main (exit_program).
struct ProgramExit {
    int status;
};

class ContextFrame {
    enum MarkerState : uint8_t { NoMarker, RealizedMarker, PendingBlockMarker, PendingTagbodyMarker };

public:
    // Inline: every named closure call makes one.
    ContextFrame(uint16_t kinds_, CellRef tag_)
        : kinds(kinds_),
          linked_(true),
          marker_(NoMarker),
          id(0),
          tag(tag_),
          saved_remaining(args_remaining),
          link(innermost_context),
          saved_cursor(arg_cursor),
          saved_protect_top_(protect_stack.top),
          saved_arg_frame_(arg_stack.frame),
          saved_arg_top_(arg_stack.top),
          saved_lexical_(LexicalEnvironment),
          saved_function_(FunctionEnvironment),
          saved_dynamic_(DynamicBindings) {
        innermost_context = this;
    }
    ~ContextFrame() {
        if (linked_) innermost_context = link;
        if (marker_ >= PendingBlockMarker) --pending_marker_count;
    }
    ContextFrame(const ContextFrame&) = delete;
    ContextFrame& operator=(const ContextFrame&) = delete;

    // True when the exit is for this frame; the state is then restored.
    bool resumes(const Unwind& u);
    // The same for the exit in flight, which this frame then ends; the code
    // it carried is stored in *code.
    bool takes_exit(int* code = nullptr);
    // Runs body() as the owner of an exit target: its value, or the value of
    // an exit for this frame however it travels; NIL, with the exit still in
    // flight, when the exit is for a frame further out.
    template <typename Body>
    CellRef catch_exits(Body body);
    void restore_state();
    // Unlinks the frame before its owner's scope ends (an interceptor passing
    // its exit on).
    void pop();

    // Block and tagbody markers are put off until someone looks at the
    // lexical environment (realize_deferred_markers). This one is due now in
    // the innermost lexical frame: the block marker (identity . tag), or the
    // tagbody marker (identity tags) whose tags are the statements described
    // by the saved cursor that are not conses.
    void defer_block_marker() { defer_marker(PendingBlockMarker); }
    void defer_tagbody_marker() { defer_marker(PendingTagbodyMarker); }
    // Puts the pending marker into its frame where it would have been made.
    void realize_marker();
    bool marker_pending() const { return marker_ >= PendingBlockMarker; }

    // The environments and bindings as they were when the frame was made;
    // a closure call restores its caller's through its block frame.
    void restore_environments() const {
        LexicalEnvironment = saved_lexical_;
        FunctionEnvironment = saved_function_;
        if (DynamicBindings != saved_dynamic_) undo_dynamic_bindings(saved_dynamic_);
    }

    // The collector marks what a frame holds.
    template <typename Mark>
    void mark_held(Mark mark) const {
        mark(tag);
        mark(saved_lexical_);
        mark(saved_function_);
        mark(saved_dynamic_);
        if (marker_pending()) {
            mark(marker_environment_);
            mark(marker_tail_);
        }
    }

    // The first four fields are made with one store.
    uint16_t kinds;

private:
    bool linked_;
    MarkerState marker_;

public:
    // Identifies the frame in block and tagbody markers, given when its
    // marker is made (0 until then). Never reused, so a marker captured by a
    // closure cannot match a later frame.
    int32_t id;
    CellRef tag;
    int saved_remaining;
    ContextFrame* link;
    // The saved argument cursor describes a tagbody's statements (GO).
    CellRef* saved_cursor;

private:
    void defer_marker(MarkerState state) {
        marker_environment_ = LexicalEnvironment;
        marker_tail_ = car(LexicalEnvironment);
        marker_ = state;
        ++pending_marker_count;
    }

    CellRef** saved_protect_top_;
    CellRef* saved_arg_frame_;
    CellRef* saved_arg_top_;
    CellRef saved_lexical_;
    CellRef saved_function_;
    CellRef saved_dynamic_;
    CellRef marker_environment_;  // the environment whose innermost frame takes the marker
    CellRef marker_tail_;         // that frame's entries when the marker was due
};

void realize_pending_markers();
inline void realize_deferred_markers() {
    if (pending_marker_count != 0) [[unlikely]] realize_pending_markers();
}

extern CellRef unwind_value;

// The exit an interceptor stopped, to be continued after its cleanup.
struct PendingExit {
    ContextFrame* target = nullptr;
    int code = 0;
    CellRef value = NIL;
};
extern PendingExit pending_exit;

// The exit travelling back along the evaluator's calls; its value is in
// unwind_value. Only the evaluator and the special forms see it in flight.
struct ExitInFlight {
    ContextFrame* target = nullptr;
    int code = 0;
};
extern ExitInFlight exit_in_flight;
inline bool exit_pending() { return exit_in_flight.target != nullptr; }

template <typename Body>
CellRef ContextFrame::catch_exits(Body body) {
    try {
        CellRef result = body();
        if (!exit_pending()) return result;
        return takes_exit() ? unwind_value : NIL;
    } catch (const Unwind& u) {
        if (!resumes(u)) throw;
        return unwind_value;
    }
}
// Sends an exit on its way as a returned value; the caller returns at once.
void start_exit(ContextFrame* target, int code, CellRef value);
// Continues the exit in flight as an exception (for callers outside the
// evaluator, which know only that way).
[[noreturn]] void raise_pending_exit();
// Takes the exit in flight off its way for an interceptor's cleanup; put it
// back with resume_exit.
ExitInFlight suspend_exit();
inline void resume_exit(const ExitInFlight& exit) { exit_in_flight = exit; }

[[noreturn]] void unwind_to(ContextFrame* target, int code, CellRef value);
[[noreturn]] void unwind_to_kind(uint16_t kinds, const char* message);
// Called by an interceptor's owner after its cleanup: pops the frame and
// continues the exit it stopped.
[[noreturn]] void continue_pending_exit(ContextFrame& interceptor);
void trap_error(const char* message, CellRef argument);
[[noreturn]] void back_to_top_level();
[[noreturn]] void back_to_break_level();
[[noreturn]] void clean_up();
[[noreturn]] void continue_break();

}  // namespace korva
