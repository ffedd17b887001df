// The console on a real pseudo-terminal, through the console_probe program.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pty_session.h"

namespace {

using korva::testing::PtySession;
using korva::testing::visible;
using ConsoleSession = PtySession;
using korva::testing::Up;
using korva::testing::Down;
using korva::testing::Left;
using korva::testing::Right;
using korva::testing::Home;
using korva::testing::End;
using korva::testing::Delete;

TEST(ConsolePty, EditingKeysGiveTheEditedLine) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    EXPECT_TRUE(c.in_raw_mode());
    // "abcd", back two, rub out b, insert X: "aXcd"; Home, Delete: "Xcd"; End, "!".
    c.send("abcd" + Left + Left + "\x7f" + "X" + Home + Delete + End + "!\r");
    EXPECT_TRUE(c.wait_for("got: [Xcd!]\r\n"));
    c.send("ab\b" + Left + Right + Right + "c\r");  // Backspace 8 too; Right at the end beeps
    EXPECT_TRUE(c.wait_for("got: [ac]\r\n"));
    c.mark();
    c.send(Left + "\r");
    EXPECT_TRUE(c.wait_for("got: []\r\n"));
    EXPECT_NE(c.since_mark().find('\a'), std::string::npos) << "Left at the start beeps";
    c.send("junk");
    c.send_lone_escape();
    c.send("ok\n");
    EXPECT_TRUE(c.wait_for("got: [ok]\r\n"));
}

TEST(ConsolePty, The77thCharacterBeeps) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    c.send(std::string(76, 'x'));
    ASSERT_TRUE(c.wait_for(std::string(76, 'x')));
    c.mark();
    c.send("y");
    EXPECT_TRUE(c.wait_for("\a"));
    c.send("\r");
    EXPECT_TRUE(c.wait_for("got: [" + std::string(76, 'x') + "]\r\n"));
    EXPECT_EQ(c.since_mark().find('y'), std::string::npos);
}

TEST(ConsolePty, HistoryKeepsARepeatedLineOnceAndUpRecallsIt) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    for (const char* line : {"(a)", "(a)", "(bb)"}) {
        // Keys typed ahead during output are taken by the break check.
        c.mark();
        c.send(std::string(line) + "\r");
        ASSERT_TRUE(c.wait_for("got: [" + std::string(line) + "]\r\n"));
    }
    c.send(Up);
    ASSERT_TRUE(c.wait_for("(bb)"));
    c.mark();
    c.send(Up);
    // The shorter line overwrites the longer one: blank, then back.
    ASSERT_TRUE(c.wait_for("(a) \b"));
    c.mark();
    c.send(Up);  // "(a)" was stored once: nothing older
    EXPECT_TRUE(c.wait_for("\a"));
    c.send(Down);
    EXPECT_TRUE(c.wait_for("(bb)"));
    c.mark();
    c.send(Down);
    EXPECT_TRUE(c.wait_for("\a"));
    // An emptied line shows the line being recalled again.
    c.send_lone_escape();
    c.mark();
    c.send(Down);
    EXPECT_TRUE(c.wait_for("(bb)"));
    c.send("\r");
    EXPECT_TRUE(c.wait_for("got: [(bb)]\r\n"));
}

TEST(ConsolePty, TabListsTheAccessibleCompletionsAndRedrawsTheLine) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    c.send("(car");
    ASSERT_TRUE(c.wait_for("(car"));
    c.mark();
    c.send("\t");
    // USER's own symbols first, then KORVA's externals, buckets high to low.
    EXPECT_TRUE(c.wait_for("\r\nCARROT CAR-SEAT CARDINAL CAR \r\n(car"));
    c.send(")\r");
    EXPECT_TRUE(c.wait_for("got: [(car)]\r\n"));
    EXPECT_EQ(c.since_mark().find("CDR"), std::string::npos);

    // With the cursor inside the line, the word ends at the cursor.
    c.send("(cdr x)" + Left + Left + Left);
    c.mark();
    c.send("\t");
    EXPECT_TRUE(c.wait_for("\r\nCDR \r\n(cdr x)\b\b\b"));
    c.send("\r");
    EXPECT_TRUE(c.wait_for("got: [(cdr x)]\r\n"));

    // A package prefix, external symbols only, wrapped before column 78.
    c.mark();
    c.send("long:wr\t");
    const std::string a = "WRAP-" + std::string(24, 'A') + "-0", b = "WRAP-" + std::string(24, 'B') + "-1",
                      cc = "WRAP-" + std::string(24, 'C') + "-2";
    EXPECT_TRUE(c.wait_for("\r\n" + cc + " " + b + " \r\n" + a + " \r\nlong:wr"));
    c.send(std::string(7, '\b') + ":carr\t");
    EXPECT_TRUE(c.wait_for("\r\nCARRY \r\n:carr"));
    c.mark();
    // Nothing after the colon, an unknown package, no word: nothing listed.
    c.send(std::string(5, '\b') + "korva:\t");
    EXPECT_TRUE(c.wait_for("\r\n\r\nkorva:"));
    c.send(std::string(6, '\b') + "nopkg:car\t");
    EXPECT_TRUE(c.wait_for("\r\n\r\nnopkg:car"));
    for (const char* word : {":", "keyword:"}) {
        c.send(std::string(9, '\b') + word + "\t");
        EXPECT_TRUE(c.wait_for("\r\n\r\n" + std::string(word))) << word;
        c.send(std::string(std::strlen(word), '\b') + "xxxxxxxxx");
    }
    c.send(std::string(9, '\b') + "(\t");
    EXPECT_TRUE(c.wait_for("\r\n\r\n("));
    c.send("\r");
    EXPECT_TRUE(c.wait_for("got: [(]\r\n"));
}

TEST(ConsolePty, CtrlZAtTheStartOfALineIsEndOfInput) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    c.send("\x1a");
    EXPECT_TRUE(c.wait_for("\r\nEOF\r\n"));
    EXPECT_EQ(c.finish(), 0);
    EXPECT_TRUE(c.settings_restored());
}

TEST(ConsolePty, CtrlCGAndPAbandonTheLineAndUnwind) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    c.send("half\x03");
    EXPECT_TRUE(c.wait_for("half\r\n[ back to top level ]\r\n"));
    c.send("next\r");
    EXPECT_TRUE(c.wait_for("got: [next]\r\n"));
    c.send("gg\x07");
    EXPECT_TRUE(c.wait_for("gg\r\n[ back to previous break level ]\r\n"));
    c.mark();
    c.send("pp\x10");
    EXPECT_TRUE(c.wait_for("pp\r\n"));
    c.send("last\r");
    EXPECT_TRUE(c.wait_for("got: [last]\r\n"));
    EXPECT_EQ(c.since_mark().find("got: [pp"), std::string::npos);
}

TEST(ConsolePty, TabAtColumnThreeWritesFiveSpaces) {
    ConsoleSession c("tab");
    ASSERT_TRUE(c.started());
    EXPECT_TRUE(c.wait_for("abc     |\r\n"));
    EXPECT_EQ(c.finish(), 0);
    EXPECT_TRUE(c.settings_restored());
}

TEST(ConsolePty, BreakKeysArePolledWhileRunning) {
    ConsoleSession status("poll");
    ASSERT_TRUE(status.started());
    status.send("\x14");
    EXPECT_TRUE(status.wait_for("\r\n[ Free: "));
    EXPECT_TRUE(status.wait_for("GC calls: "));
    EXPECT_TRUE(status.wait_for("\r\n  Edepth: "));
    EXPECT_TRUE(status.wait_for("polling done"));

    ConsoleSession stop("poll");
    ASSERT_TRUE(stop.started());
    stop.send("\x13");  // Ctrl-S holds the program until the next key
    EXPECT_FALSE(stop.wait_for("polling done", 2000));
    stop.send("x");
    EXPECT_TRUE(stop.wait_for("polling done"));

    ConsoleSession pause("poll");
    ASSERT_TRUE(pause.started());
    pause.send("\x02");
    EXPECT_TRUE(pause.wait_for("\r\nbreak: **BREAK**\r\nif continued: return from BREAK\r\nunwound\r\n"));

    ConsoleSession interrupt("poll");
    ASSERT_TRUE(interrupt.started());
    interrupt.send("\x03");
    EXPECT_TRUE(interrupt.wait_for("[ back to top level ]\r\nunwound\r\n"));
    EXPECT_EQ(interrupt.finish(), 0);
    EXPECT_TRUE(interrupt.settings_restored());
}

TEST(ConsolePty, TerminalSettingsComeBackAfterASignal) {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        ConsoleSession c("lines");
        ASSERT_TRUE(c.started());
        EXPECT_TRUE(c.in_raw_mode());
        kill(c.pid(), s);
        EXPECT_EQ(c.finish(), -1) << s;
        EXPECT_TRUE(c.settings_restored()) << s;
    }
}

TEST(ConsolePty, RedirectedInputLeavesTheKeysToTheConsoleReader) {
    char path[] = "/tmp/korva-stdin-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "(data)\n", 7), 7);
    close(fd);
    {
        ConsoleSession c("redirected", path);
        ASSERT_TRUE(c.started());
        // Typed while the break keys are polled: none may be taken. The
        // Ctrl-T reaches the line editor, which shows the status and
        // starts the line again.
        c.send("t\x14yped\r");
        EXPECT_TRUE(c.wait_for("polling done\r\nt\r\n[ Free: "));
        EXPECT_TRUE(c.wait_for("console: [yped]"));
        EXPECT_TRUE(c.wait_for("stdin: [(data)]\r\n"));
        EXPECT_EQ(c.finish(), 0);
        EXPECT_TRUE(c.settings_restored());
    }
    unlink(path);
}

TEST(ConsolePty, EscapeSequencesBecomePcKeyCodes) {
    ConsoleSession c("keys");
    ASSERT_TRUE(c.started());
    struct Case {
        std::string keys;
        int code;
    } cases[] = {{Up, 256 + 72},       {Down, 256 + 80},       {Left, 256 + 75},     {Right, 256 + 77},
                 {"\x1b[H", 256 + 71}, {"\x1bOH", 256 + 71},   {"\x1b[1~", 256 + 71}, {"\x1b[F", 256 + 79},
                 {"\x1bOF", 256 + 79}, {"\x1b[4~", 256 + 79}, {Delete, 256 + 83},     {"\x7f", 8},
                 {"\x03", 3},          {"\r", 13},             {"\xe9", 233}};
    for (const Case& k : cases) {
        c.mark();
        c.send(k.keys);
        EXPECT_TRUE(c.wait_for("key " + std::to_string(k.code) + "\r\n")) << visible(k.keys);
    }
    c.mark();
    c.send_lone_escape();
    EXPECT_TRUE(c.wait_for("key 27\r\n"));
    c.send("q");
    EXPECT_EQ(c.finish(), 0);
    EXPECT_TRUE(c.settings_restored());
}

TEST(ConsolePty, DosInputUsesTheTerminalsOwnLineEditing) {
    ConsoleSession c("dos-input");
    ASSERT_TRUE(c.started());
    c.mark();
    ASSERT_TRUE(c.wait_for_line_mode());
    c.send("helo\x7flo\r");  // the terminal's own erase key
    EXPECT_TRUE(c.wait_for("got: [hello]\r\n"));
    c.mark();
    ASSERT_TRUE(c.wait_for_line_mode());
    c.send("\x04");  // the terminal's end-of-file key
    EXPECT_TRUE(c.wait_for("EOF\r\n"));
    EXPECT_EQ(c.finish(), 0);
    EXPECT_TRUE(c.settings_restored());
}

}  // namespace
