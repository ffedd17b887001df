/*
 * Checks the non-local exit machinery: ContextFrame objects registered on a stack of contexts,
 * exits started with unwind_to or start_exit, and the state an exit puts back (special bindings,
 * LexicalEnvironment, the argument and protect stacks, innermost_context). A thrown exit travels
 * as an Unwind exception, and each catch asks its frame with resumes(u) whether to take it or
 * rethrow. Interceptor frames take any exit passing through, do their cleanup and send it on with
 * continue_pending_exit, which reads pending_exit. An exit can also be left pending without a
 * throw, for takes_exit on the named frame to claim later. Error traps and the native stack checks
 * are covered last.
 */
#include <gtest/gtest.h>

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "test_support.h"

namespace korva {
namespace {

using ContextTest = testing::HeapTest;
using testing::error_message_of;

// Binds a symbol specially, as a LET of a special variable would.
void bind_special(CellRef symbol, CellRef value) {
    // The guard keeps both cells reachable while make_cons allocates, since a collection between
    // the two conses could otherwise reclaim them.
    ProtectGuard guard(symbol, value);
    // The pair (symbol . old value of slot 0) lets an unwind put the outer value back, so binding
    // twice and unwinding restores 1, not the inner 2.
    CellRef saved = make_cons(symbol, slot(symbol, 0));
    DynamicBindings = make_cons(saved, DynamicBindings);
    set_slot(symbol, 0, value);
}

TEST_F(ContextTest, UnwindRestoresEveryStackAndBinding) {
    Protected variable(new_symbol("*X*"));
    set_slot(variable, 0, make_integer(1));
    // Both tops are taken before the frame exists; the frame opened and the Protected pushed
    // inside the try must both be undone by the unwind.
    CellRef** protect_top = protect_stack.top;
    CellRef* arg_top = arg_stack.top;
    int code = 0;
    {
        // The frame is made before any change below, so the state it brings back is the one
        // recorded above.
        ContextFrame frame(ThrowTarget, variable);
        try {
            bind_special(variable, make_integer(2));
            LexicalEnvironment = make_cons(NIL, NIL);
            // This argument frame is never closed off by the test itself; only the unwind returns
            // arg_stack.top to arg_top.
            CellRef* base = open_frame(NIL);
            push_arg(make_integer(3));
            close_frame(base, 1);
            Protected local(make_integer(4000));
            bind_special(variable, make_integer(3));
            // Code 4 comes back in u.code and the value 42 in the global unwind_value.
            unwind_to(&frame, 4, make_integer(42));
        } catch (const Unwind& u) {
            ASSERT_TRUE(frame.resumes(u));
            code = u.code;
        }
    }
    EXPECT_EQ(code, 4);
    EXPECT_EQ(fixnum_value(unwind_value), 42);
    EXPECT_EQ(fixnum_value(slot(variable, 0)), 1);
    EXPECT_EQ(DynamicBindings, NIL);
    EXPECT_EQ(LexicalEnvironment, NIL);
    EXPECT_EQ(arg_stack.top, arg_top);
    EXPECT_EQ(protect_stack.top, protect_top);
    // Once the frame's block has closed, no context is left registered.
    EXPECT_EQ(innermost_context, nullptr);
}

TEST_F(ContextTest, InterceptorStopsTheExitAndPassesItOn) {
    std::vector<std::string> events;
    ContextFrame target(ThrowTarget, NIL);
    try {
        ContextFrame interceptor(Interceptor, NIL);
        try {
            ContextFrame inner(ReturnTarget, NIL);
            unwind_to(&target, 4, make_integer(7));
        } catch (const Unwind& u) {
            // An Interceptor claims an exit aimed further out; anything it does not claim is
            // rethrown.
            if (!interceptor.resumes(u)) throw;
            events.push_back("cleanup");
            // While cleanup runs, pending_exit still names the original target, which is where
            // continue_pending_exit sends the exit.
            EXPECT_EQ(pending_exit.target, &target);
            // This throws again toward target, so the outer catch sees the original code 4 after
            // "cleanup" was recorded.
            continue_pending_exit(interceptor);
        }
    } catch (const Unwind& u) {
        ASSERT_TRUE(target.resumes(u));
        events.push_back("caught " + std::to_string(u.code));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"cleanup", "caught 4"}));
    EXPECT_EQ(fixnum_value(unwind_value), 7);
}

TEST_F(ContextTest, ExitInFlightIsTakenByItsTargetWithTheStateRestored) {
    Protected variable(new_symbol("*Y*"));
    set_slot(variable, 0, make_integer(1));
    CellRef* arg_top = arg_stack.top;
    ContextFrame target(GoTarget, NIL);
    ContextFrame passed(ReturnTarget, NIL);
    bind_special(variable, make_integer(2));
    // The frame opened here is left open, so it is takes_exit that returns arg_stack.top to
    // arg_top.
    open_frame(NIL);
    start_exit(&target, 3, make_integer(9));
    EXPECT_TRUE(exit_pending());
    // passed is a ReturnTarget that the exit does not name, so it declines and the exit stays
    // pending.
    EXPECT_FALSE(passed.takes_exit());
    EXPECT_TRUE(exit_pending());
    // passed is popped by hand, so target is the innermost context when it takes the exit, as the
    // last check expects.
    passed.pop();
    int code = 0;
    ASSERT_TRUE(target.takes_exit(&code));
    EXPECT_FALSE(exit_pending());
    EXPECT_EQ(code, 3);
    EXPECT_EQ(fixnum_value(unwind_value), 9);
    EXPECT_EQ(fixnum_value(slot(variable, 0)), 1);
    EXPECT_EQ(arg_stack.top, arg_top);
    EXPECT_EQ(innermost_context, &target);
}

TEST_F(ContextTest, ExitInFlightRaisedAsTheExceptionStopsAtAnInterceptor) {
    ContextFrame target(ThrowTarget, NIL);
    int code = 0;
    try {
        ContextFrame interceptor(Interceptor, NIL);
        try {
            // The kind constant ThrowTarget doubles here as the exit code, and the target's catch
            // sees that same code.
            start_exit(&target, ThrowTarget, make_integer(5));
            raise_pending_exit();
        } catch (const Unwind& u) {
            ASSERT_TRUE(interceptor.resumes(u));
            EXPECT_FALSE(exit_pending());
            EXPECT_EQ(pending_exit.target, &target);
            // The interceptor found no exit pending, yet pending_exit still holds the target to
            // continue toward.
            continue_pending_exit(interceptor);
        }
    } catch (const Unwind& u) {
        ASSERT_TRUE(target.resumes(u));
        code = u.code;
    }
    EXPECT_EQ(code, ThrowTarget);
    EXPECT_EQ(fixnum_value(unwind_value), 5);
}

TEST_F(ContextTest, ExitToAKindFindsTheInnermost) {
    // Kinds are bit flags, so one frame can be a target of all three kinds at once.
    ContextFrame top(CleanUpTarget | TopLevelTarget | BreakLevelTarget, NIL);
    int code = 0;
    try {
        // other is only a ThrowTarget and does not match, so the exit passes it.
        ContextFrame other(ThrowTarget, NIL);
        continue_break();
    } catch (const Unwind& u) {
        ASSERT_TRUE(top.resumes(u));
        code = u.code;
    }
    // CONTINUE outside a break loop is an aborting error that lands on the
    // top level's break-level target.
    EXPECT_EQ(code, BreakLevelTarget);
}

TEST_F(ContextTest, ErrorTrapTakesErrors) {
    EXPECT_EQ(error_message_of([] { error_no_arg("some failure"); }), "error: some failure");
    // A trap whose tag is NIL is silent.
    ::testing::internal::CaptureStderr();
    int code = 0;
    {
        // A trap with the ErrorTrap kind takes the error as an exit whose code is ErrorTrap.
        ContextFrame trap(ErrorTrap, NIL);
        try {
            error_with_arg("quiet", make_integer(1));
        } catch (const Unwind& u) {
            ASSERT_TRUE(trap.resumes(u));
            code = u.code;
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(code, ErrorTrap);
}

TEST_F(ContextTest, LowNativeStackIsContinuableThenOverflow) {
    // Below a raised mark but above the last reserve (and above what a
    // collection needs): the first check warns.
    long saved_mark = StackMark;
    StackMark = 2 * GcStartReserve / StackScale;
    // Recording a reference 1.5 × GcStartReserve bytes away puts what is left below the raised
    // mark of 2 × GcStartReserve but above the reserves.
    record_stack_reference(static_cast<size_t>(GcStartReserve) * 3 / 2);
    rearm_stack_warning();
    std::string first = error_message_of([] { check_native_stack(); });
    const std::string low = "error: system stack is low, bytes left - ";
    ASSERT_EQ(first.rfind(low, 0), 0u) << first;
    // What is left, in Lisp's units: a little less than the whole budget.
    long left = std::stol(first.substr(low.size()));
    // The report is in StackScale units; the 64-unit window is the slack the test allows below the
    // budget.
    long budget = GcStartReserve * 3 / 2 / StackScale;
    EXPECT_LE(left, budget);
    EXPECT_GT(left, budget - 64);
    EXPECT_TRUE(stack_warned);
    // StackLowReserve − 1024 is below the last reserve, so with the warning already given the next
    // check reports overflow instead.
    record_stack_reference(static_cast<size_t>(StackLowReserve) - 1024);
    EXPECT_EQ(error_message_of([] { check_native_stack(); }), "error: system stack overflow");
    // A reference 4 << 20 bytes away and a rearmed warning leave roomy stack and a fresh warning
    // for later tests.
    record_stack_reference(size_t{4} << 20);
    rearm_stack_warning();
    StackMark = saved_mark;
}

}  // namespace
}  // namespace korva
