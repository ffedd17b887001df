// SYSTEM on a real terminal: the child runs with the terminal in its normal
// mode, and the interpreter takes raw mode back afterwards.
#include <gtest/gtest.h>

#include "pty_session.h"

namespace korva {
namespace {

using testing::PtySession;

TEST(SystemPty, ChildRunsOnTheRestoredTerminal) {
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    EXPECT_TRUE(k.in_raw_mode());
    k.mark();
    k.send("(system \"sleep 1\")\r");
    EXPECT_TRUE(k.wait_for_line_mode());
    EXPECT_TRUE(k.wait_for("T\r\n> "));
    EXPECT_TRUE(k.in_raw_mode());
    // The line editor echoes once: the terminal itself no longer echoes.
    k.mark();
    k.send("7\r");
    EXPECT_TRUE(k.wait_for("> "));
    EXPECT_EQ(k.since_mark(), "7\r\n7\r\n> ");
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

}  // namespace
}  // namespace korva
