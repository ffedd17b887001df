// The library's continuable errors continued from the break loop on a real
// terminal: ASSERT and CHECK-TYPE test again after the user mends the place.
#include <gtest/gtest.h>

#include "pty_session.h"

namespace korva {
namespace {

using testing::PtySession;

// Sends a line once the prompt before it is seen (keys typed while the
// interpreter is busy are discarded) and waits for the expected text.
bool step(PtySession& k, const std::string& line, const std::string& expected) {
    k.mark();
    k.send(line + "\r");
    return k.wait_for(expected);
}

TEST(LibraryPty, AssertAndCheckTypeTestAgainWhenContinued) {
    PtySession k(KORVA_BINARY, {"korva-lib"}, "", "> ");
    ASSERT_TRUE(k.started());
    EXPECT_TRUE(step(k, "(setq *breakenable* t x -1)", "-1\r\n> "));
    EXPECT_TRUE(step(k, "(assert (> x 0) (x))",
                     "error: assertion (> X 0) failed\r\nif continued: test the assertion again\r\n1> "));
    EXPECT_TRUE(step(k, "(continue)", "[ continue from break loop ]\r\nerror: assertion (> X 0) failed\r\nif continued: test the assertion again\r\n1> "));
    EXPECT_TRUE(step(k, "(setq x 7)", "7\r\n1> "));
    EXPECT_TRUE(step(k, "(continue)", "[ continue from break loop ]\r\nNIL\r\n> "));

    EXPECT_TRUE(step(k, "(setq l (list \"a\"))", "(\"a\")\r\n> "));
    EXPECT_TRUE(step(k, "(check-type (car l) symbol)",
                     "error: (CAR L) is \"a\", not of type SYMBOL\r\nif continued: check the new value\r\n1> "));
    EXPECT_TRUE(step(k, "(setf (car l) 'b)", "B\r\n1> "));
    EXPECT_TRUE(step(k, "(continue)", "[ continue from break loop ]\r\nNIL\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

}  // namespace
}  // namespace korva
