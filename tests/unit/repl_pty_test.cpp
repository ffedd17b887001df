// The top level and the break loop on a real terminal.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korva
