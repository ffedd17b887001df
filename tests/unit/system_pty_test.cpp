// SYSTEM on a real terminal: the child runs with the terminal in its normal
// mode, and the interpreter takes raw mode back afterwards.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <sstream>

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

// Typed lines and everything the console shows go to the transcript, with
// the newlines the program writes (not the terminal's carriage returns).
TEST(SystemPty, DribbleCopiesTypedLinesAndConsoleOutput) {
    char dir_template[] = "/tmp/korva-dribbleXXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::string file = dir;
    file += "/t.txt";
    std::string open_command = "(dribble \"";
    open_command += file;
    open_command += "\")\r";
    PtySession k(KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send(open_command);
    EXPECT_TRUE(k.wait_for("T\r\n> "));
    k.mark();
    k.send("(list 1 2)\r");
    EXPECT_TRUE(k.wait_for("(1 2)\r\n> "));
    k.mark();
    k.send("(car 5)\r");
    EXPECT_TRUE(k.wait_for("error: bad argument type - 5\r\n> "));
    k.mark();
    k.send("(dribble)\r");
    EXPECT_TRUE(k.wait_for("NIL\r\n> "));
    k.mark();
    k.send("'not-copied\r");
    EXPECT_TRUE(k.wait_for("NOT-COPIED\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    std::ifstream f(file);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str(), "T\n> (list 1 2)\n(1 2)\n> (car 5)\nerror: bad argument type - 5\n> (dribble)\n");
    std::remove(file.c_str());
    rmdir(dir.c_str());
}

}  // namespace
}  // namespace korva
