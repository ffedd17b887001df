// The top level and the break loop on a real terminal.
#include <gtest/gtest.h>

#include "core/native_stack.h"
#include "pty_session.h"

namespace korva {
namespace {

using testing::PtySession;


TEST(ReplPty, PromptEvaluateAndEndOfInput) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(values 1 \"two\")\r");
    EXPECT_TRUE(k.wait_for("1\r\n\"two\"\r\n> "));
    k.send("undefined-thing\r");
    EXPECT_TRUE(k.wait_for("error: unbound variable - UNDEFINED-THING\r\n> "));
    k.send("\x1a");  // Ctrl-Z at the start of a line
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

// Keys typed while the interpreter is busy are discarded by the break-key
// poll, so each line is sent only once the prompt before it is seen.
TEST(ReplPty, BreakLoopLevelsContinueCleanUpTopLevel) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(break \"stop ~a\" 'here)\r");
    EXPECT_TRUE(k.wait_for("break: stop HERE\r\nif continued: return from BREAK\r\n1> "));
    k.mark();
    k.send("(break \"again\")\r");
    EXPECT_TRUE(k.wait_for("break: again\r\nif continued: return from BREAK\r\n2> "));
    k.mark();
    k.send("(clean-up)\r");
    EXPECT_TRUE(k.wait_for("[ back to previous break level ]\r\n1> "));
    k.mark();
    k.send("(continue)\r");
    EXPECT_TRUE(k.wait_for("[ continue from break loop ]\r\nNIL\r\n> "));
    k.mark();
    k.send("(break \"x\")\r");
    EXPECT_TRUE(k.wait_for("1> "));
    k.mark();
    k.send("(top-level)\r");
    EXPECT_TRUE(k.wait_for("[ back to top level ]\r\n> "));
    k.mark();
    k.send("(continue)\r");
    EXPECT_TRUE(k.wait_for("error: not in a break loop\r\n> "));
    k.mark();
    k.send("(clean-up)\r");
    EXPECT_TRUE(k.wait_for("[ back to previous break level ]\r\n> "));
    // End of input in a break loop leaves it as CLEAN-UP does.
    k.mark();
    k.send("(break \"y\")\r");
    EXPECT_TRUE(k.wait_for("1> "));
    k.mark();
    k.send("\x1a");
    EXPECT_TRUE(k.wait_for("\r\n> "));
    EXPECT_EQ(k.since_mark().find("1> "), std::string::npos);
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ReplPty, CtrlCInterruptsARunningLoop) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    k.send("(let ((n 0)) (loop (setq n (1+ n))))\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    k.mark();
    k.send("\x03");
    EXPECT_TRUE(k.wait_for("[ back to top level ]\r\n> "));
    k.mark();
    k.send("(+ 1 2)\r");
    EXPECT_TRUE(k.wait_for("3\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// A structure circular through both cars and cdrs prints for ever; measured
// with FLATSIZE nothing reaches the console, and Ctrl-C must still stop it.
// (The print level keeps the recursion shallow enough for the sanitizers to
// follow the unwinding.)
TEST(ReplPty, CtrlCStopsAnEndlessPrintToNil) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    k.send("(setq c (list 1 2))\r");
    ASSERT_TRUE(k.wait_for("(1 2)\r\n> "));
    k.mark();
    k.send("(null (rplaca c c))\r");
    ASSERT_TRUE(k.wait_for("NIL\r\n> "));
    k.mark();
    k.send("(null (rplacd (cdr c) c))\r");
    ASSERT_TRUE(k.wait_for("NIL\r\n> "));
    k.send("(let ((*print-level* 50)) (flatsize c))\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    k.mark();
    k.send("\x03");
    EXPECT_TRUE(k.wait_for("[ back to top level ]\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// Lisp sees the stack in units of StackScale bytes: the status line's Sdepth
// is what is left of the stack at the prompt, in those units.
TEST(ReplPty, StatusLineShowsTheStackLeftInLispUnits) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("\x14");
    ASSERT_TRUE(k.wait_for(" ]"));
    std::string shown = k.since_mark();
    size_t at = shown.find("Sdepth: ");
    ASSERT_NE(at, std::string::npos) << shown;
    long sdepth = std::stol(shown.substr(at + 8));
    long whole = static_cast<long>(InterpreterStackBytes) / StackScale;
    EXPECT_LT(sdepth, whole);
    EXPECT_GT(sdepth, whole - 16384) << "far more than the prompt uses";
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// Below a raised mark the evaluation stops once with a continuable error;
// continuing lets it use the whole stack.
TEST(ReplPty, ContinuingFromTheLowStackWarningUsesTheFullStack) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    // Lines of at most 76 characters, as the line editor takes them.
    k.send("(defun stack-left ()\r");
    ASSERT_TRUE(k.wait_for("left ()\r\n"));
    k.send("(errset (progn (set-stack-mark 100000000) (list 1) (list 2)) nil)\r");
    ASSERT_TRUE(k.wait_for("nil)\r\n"));
    k.send("(set-stack-mark 512))\r");
    ASSERT_TRUE(k.wait_for("STACK-LEFT\r\n> "));
    k.mark();
    k.send("(defun down (n) (if (= n 0) 'bottom (down (1- n))))\r");
    ASSERT_TRUE(k.wait_for("DOWN\r\n> "));
    // STACK-LEFT may meet the warning inside its ERRSET: no break loop yet.
    k.mark();
    k.send("(set-stack-mark (- (stack-left) 1000))\r");
    ASSERT_TRUE(k.wait_for("512\r\n> "));
    k.mark();
    k.send("(top-level)\r");  // a return to the top level arms the warning again
    ASSERT_TRUE(k.wait_for("[ back to top level ]\r\n> "));
    k.mark();
    k.send("(setq *breakenable* t)\r");
    ASSERT_TRUE(k.wait_for("T\r\n> "));
    k.mark();
    k.send("(down 600)\r");
    EXPECT_TRUE(k.wait_for("error: system stack is low, bytes left - "));
    EXPECT_TRUE(k.wait_for("\r\nif continued: use full stack\r\n1> "));
    k.mark();
    k.send("(continue)\r");
    EXPECT_TRUE(k.wait_for("[ continue from break loop ]\r\nBOTTOM\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

}  // namespace
}  // namespace korva
