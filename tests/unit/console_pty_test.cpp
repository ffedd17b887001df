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
#include "terminal_screen.h"

namespace {

using korva::testing::killed_by;
using korva::testing::Launch;
using korva::testing::PtySession;
using korva::testing::TerminalScreen;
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

// A line whose every row looks different: "A123456789B123456789...".
std::string ruler(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += i % 10 == 0 ? static_cast<char>('A' + (i / 10) % 26) : static_cast<char>('0' + i % 10);
    return text;
}

// The screen shows the text from `first_row` on, 80 characters to a row, and
// blank rows up to `last_row`.
void expect_rows(const TerminalScreen& screen, int first_row, const std::string& text, int last_row = -1) {
    int rows = (static_cast<int>(text.size()) + 79) / 80;
    for (int r = 0; r < rows; ++r) EXPECT_EQ(screen.row(first_row + r), text.substr(80 * r, 80)) << "row " << first_row + r;
    for (int r = first_row + rows; r <= last_row; ++r) EXPECT_EQ(screen.row(r), "") << "row " << r;
}

std::string times(int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
}

TEST(ConsolePty, ALongLineWrapsOverRowsAndEveryEditingKeyWorksOnIt) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    // Four full rows: the cursor ends on a row boundary, twice.
    std::string expected = ruler(320);
    c.send(expected + Left + "X");
    expected.insert(319, 1, 'X');
    // An insertion at the start shifts every row; Backspace at the end.
    c.send(Home + "X" + End + "\x7f\x7f");
    expected.insert(0, 1, 'X');
    expected.resize(320);
    // Left crosses back over row boundaries and Right forward over one; the
    // line grows into a fifth row and shrinks back, which must blank it.
    c.send(times(70, Left) + Delete + "Y" + times(15, Right) + "Z");
    expected.erase(250, 1);
    expected.insert(250, 1, 'Y');
    expected.insert(266, 1, 'Z');
    c.send(Home + times(85, Right) + "\b");
    expected.erase(84, 1);
    ASSERT_EQ(expected.size(), 320u);
    c.mark();
    c.send("\r");
    ASSERT_TRUE(c.wait_for("got: [" + expected + "]\r\n"));
    TerminalScreen screen(24, 80);
    screen.feed(c.output());
    expect_rows(screen, 1, expected);
    EXPECT_EQ(screen.row(5).substr(0, 10), "got: [" + expected.substr(0, 4));
}

TEST(ConsolePty, TheLineTakes4096CharactersAndBeepsOnlyBeyond) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    c.mark();
    c.send(std::string(4096, 'x') + "y\r");
    ASSERT_TRUE(c.wait_for("got: [" + std::string(4096, 'x') + "]\r\n"));
    std::string shown = c.since_mark();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), 1);
    EXPECT_EQ(shown.find('y'), std::string::npos);
}

TEST(ConsolePty, HistoryKeepsARepeatedLineOnceAndUpRecallsIt) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    for (const char* line : {"(a)", "(a)", "(bb)"}) {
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

TEST(ConsolePty, CtrlZOrCtrlDOnAnEmptyLineIsEndOfInput) {
    for (const char* key : {"\x1a", "\x04"}) {
        ConsoleSession c("lines");
        ASSERT_TRUE(c.started());
        c.send("ab");
        c.mark();
        c.send("\x04");  // not on an empty line: refused
        ASSERT_TRUE(c.wait_for("\a"));
        c.send("\r");
        ASSERT_TRUE(c.wait_for("got: [ab]\r\n"));
        c.send(key);
        EXPECT_TRUE(c.wait_for("\r\nEOF\r\n")) << visible(key);
        EXPECT_EQ(c.finish(), 0);
        EXPECT_TRUE(c.settings_restored());
    }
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
    kill(status.pid(), SIGUSR1);
    EXPECT_TRUE(status.wait_for("polling done"));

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

// Other keys typed while the program runs wait, in order, for the next
// console reader; Ctrl-T acts at once; Ctrl-C and Ctrl-B act even behind
// waiting keys and forget them; Ctrl-S waits for a key typed after it.
TEST(ConsolePty, KeysTypedWhileRunningWaitForTheNextReader) {
    struct Case {
        std::string keys, acted, then;
    } cases[] = {
        {"ab\x14" "cd\r", "\r\n  Edepth: ", " ]polling done\r\nabcd\r\ngot: [abcd]\r\n"},
        {"ab\x03" "cd\r", "[ back to top level ]\r\nunwound\r\n", "cd\r\ngot: [cd]\r\n"},
        {"ab\x02" "cd\r", "break: **BREAK**\r\nif continued: return from BREAK\r\nunwound\r\n", "cd\r\ngot: [cd]\r\n"},
    };
    for (const Case& k : cases) {
        ConsoleSession c("poll-lines");
        ASSERT_TRUE(c.started());
        c.send(k.keys);
        ASSERT_TRUE(c.wait_until_read());
        kill(c.pid(), SIGUSR1);
        EXPECT_TRUE(c.wait_for(k.acted)) << visible(k.keys);
        EXPECT_TRUE(c.wait_for(k.then)) << visible(k.keys);
        c.send("\x1a");
        EXPECT_EQ(c.finish(), 0);
    }

    ConsoleSession c("poll-lines");
    ASSERT_TRUE(c.started());
    c.send("ab\x13");
    ASSERT_TRUE(c.wait_until_read());
    kill(c.pid(), SIGUSR1);
    EXPECT_FALSE(c.wait_for("polling done", 500)) << "Ctrl-S holds the program";
    c.send("x");  // resumes, and is taken
    EXPECT_TRUE(c.wait_for("polling done\r\nab"));
    c.send("cd\r\x1a");
    EXPECT_TRUE(c.wait_for("got: [abcd]\r\n"));
    EXPECT_EQ(c.finish(), 0);
}

TEST(ConsolePty, TerminalSettingsComeBackAfterASignal) {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        ConsoleSession c("lines");
        ASSERT_TRUE(c.started());
        EXPECT_TRUE(c.in_raw_mode());
        kill(c.pid(), s);
        EXPECT_EQ(c.finish(), killed_by(s));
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
        // The console is polled although standard input is a file: Ctrl-T
        // acts at once, the other keys wait for the console reader.
        c.send("t\x14yped\r");
        EXPECT_TRUE(c.wait_for("\r\n[ Free: "));
        ASSERT_TRUE(c.wait_until_read());
        kill(c.pid(), SIGUSR1);
        EXPECT_TRUE(c.wait_for("polling done\r\ntyped\r\nconsole: [typed]"));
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

TEST(ConsolePty, AWrappedLineIsRecalledAndReplaced) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    const std::string long_line = ruler(300);
    c.send(long_line + "\r");
    ASSERT_TRUE(c.wait_for("got: [" + long_line + "]\r\n"));
    c.send("s\r");
    ASSERT_TRUE(c.wait_for("got: [s]\r\n"));
    // The long line over a short one, then the short one over four rows,
    // which must blank them; then the long one again, edited at both ends.
    c.mark();
    c.send("xyz" + Up + Up + Down + "\r");
    ASSERT_TRUE(c.wait_for("got: [s]\r\n"));
    TerminalScreen screen(24, 80);
    screen.feed(c.output());
    int row = screen.cursor_row() - 2;
    EXPECT_EQ(screen.row(row), "s");
    EXPECT_EQ(screen.row(row + 1), "got: [s]");
    EXPECT_EQ(screen.row(row + 2), "");
    EXPECT_EQ(screen.row(row + 3), "");
    c.mark();
    c.send(Up + Up + Home + Delete + End + "!\r");
    std::string edited = long_line.substr(1) + "!";
    ASSERT_TRUE(c.wait_for("got: [" + edited + "]\r\n"));
    TerminalScreen after(24, 80);
    after.feed(c.output());
    expect_rows(after, after.cursor_row() - 8, edited);
}

TEST(ConsolePty, TabOnAWrappedLineListsBelowItAndRedrawsItWhole) {
    ConsoleSession c("lines");
    ASSERT_TRUE(c.started());
    // The word ends at the cursor, after "(car" in the second of four rows.
    const std::string line = ruler(150) + " (car " + ruler(100);
    c.send(line + times(101, Left) + "\t");
    ASSERT_TRUE(c.wait_for("CARROT CAR-SEAT CARDINAL CAR \r\n"));
    c.send("\r");
    ASSERT_TRUE(c.wait_for("got: [" + line + "]\r\n"));
    TerminalScreen screen(24, 80);
    screen.feed(c.output());
    expect_rows(screen, 1, line);
    EXPECT_EQ(screen.row(5), "CARROT CAR-SEAT CARDINAL CAR");
    expect_rows(screen, 6, line);
    EXPECT_EQ(screen.row(10).rfind("got: [", 0), 0u);
}

const Launch Utf8Terminal{"", "", {"LANG=C.UTF-8"}};

TEST(ConsolePty, AUtf8TerminalTypesTheCodePagesGlyphs) {
    ConsoleSession c("keys", Utf8Terminal);
    ASSERT_TRUE(c.started());
    struct Case {
        std::string keys;
        int code;
    } cases[] = {{"\xc3\xa9", 130}, {"\xe2\x95\x94", 201}, {"\xc3\x9f", 225}, {"\xc2\xa0", 255}, {"a", 97}};
    for (const Case& k : cases) {
        c.mark();
        c.send(k.keys);
        EXPECT_TRUE(c.wait_for("key " + std::to_string(k.code) + "\r\n")) << visible(k.keys);
    }
    // No glyph of the code page, and broken UTF-8: a beep, no key.
    for (const std::string& refused : {std::string("\xe2\x82\xac"), std::string("\xa9"), std::string("\xc3"),
                                       std::string("\xe2\x95")}) {
        c.mark();
        c.send(refused + "b");
        EXPECT_TRUE(c.wait_for("key 98\r\n")) << visible(refused);
        std::string shown = c.since_mark();
        EXPECT_NE(shown.find('\a'), std::string::npos) << visible(refused);
        EXPECT_EQ(shown.find("key"), shown.rfind("key")) << visible(shown);
    }
    c.send("q");
    EXPECT_EQ(c.finish(), 0);
}

TEST(ConsolePty, GetKeyTakesKeysTypedAheadFirst) {
    ConsoleSession c("poll-keys");
    ASSERT_TRUE(c.started());
    c.send("x" + Up + "y");
    ASSERT_TRUE(c.wait_until_read());
    kill(c.pid(), SIGUSR1);
    EXPECT_TRUE(c.wait_for("polling done\r\nkey 120\r\nkey 328\r\nkey 121\r\n"));
    c.send("q");
    EXPECT_TRUE(c.wait_for("key 113\r\n"));
    EXPECT_EQ(c.finish(), 0);
}

TEST(ConsolePty, DosInputTakesKeysTypedAheadFirst) {
    ConsoleSession c("poll-dos-input", Utf8Terminal);
    ASSERT_TRUE(c.started());
    // A whole line typed ahead, then the start of the next one.
    c.send("xy\rab\x7f" "c");
    ASSERT_TRUE(c.wait_until_read());
    kill(c.pid(), SIGUSR1);
    EXPECT_TRUE(c.wait_for("polling done\r\nxy\r\ngot: [xy]\r\nab\b \bc"));
    ASSERT_TRUE(c.wait_for_line_mode());
    c.send("d\xc3\xa9\r");  // the terminal's UTF-8, as the code page's 130
    EXPECT_TRUE(c.wait_for("got: [acd\xc3\xa9]\r\n"));
    c.mark();
    ASSERT_TRUE(c.wait_for_line_mode());
    c.send("\x04");
    EXPECT_TRUE(c.wait_for("EOF\r\n"));
    EXPECT_EQ(c.finish(), 0);
}

// The interpreter itself puts the terminal back however it ends.
TEST(ConsolePty, KorvaRestoresTheTerminalOnEveryWayOut) {
    const std::string prompt = "KORVA version 2.1g\r\n> ";
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        PtySession k(KORVA_BINARY, {}, "", prompt);
        ASSERT_TRUE(k.started());
        EXPECT_TRUE(k.in_raw_mode());
        kill(k.pid(), s);
        EXPECT_EQ(k.finish(), killed_by(s));
        EXPECT_TRUE(k.settings_restored()) << s;
    }
    PtySession exiting(KORVA_BINARY, {}, "", prompt);
    ASSERT_TRUE(exiting.started());
    exiting.send("(exit)\r");
    EXPECT_EQ(exiting.finish(), 0);
    EXPECT_TRUE(exiting.settings_restored());

    PtySession failing(KORVA_BINARY, {"-b"}, "", prompt);
    ASSERT_TRUE(failing.started());
    failing.send("(car 1)\r");
    EXPECT_TRUE(failing.wait_for("error: bad argument type - 1\r\nerror: uncaught error\r\n"));
    EXPECT_EQ(failing.finish(), 2);  // the fatal status
    EXPECT_TRUE(failing.settings_restored());
}

}  // namespace
