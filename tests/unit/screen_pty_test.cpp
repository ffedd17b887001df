// The screen on a real terminal (a pseudo-terminal that does not answer
// cursor position requests unless the test answers for it): escape sequences
// of the text built-ins, the cursor report, and the picture of a graphics
// mode on the alternate screen, left on every way out.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "pty_session.h"

namespace korva {
namespace {

using testing::Launch;
using testing::PtySession;

// Half blocks need a terminal that speaks UTF-8.
const Launch Utf8{"", "", {"LANG=C.UTF-8"}};

const std::string Ready = "KORVA version 2.1g\r\n> ";
const std::string AskCursor = "\x1b[6n";
const std::string EnterPicture = "\x1b[?1049h", LeavePicture = "\x1b[?1049l";
const std::string HalfBlock = "\xe2\x96\x80";
const std::string EndOfPicture = "\x1b[0m\x1b[?25h\x1b" "8";

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Sends one line and waits for the next prompt after its echo.
bool enter_line(PtySession& k, const std::string& line, const std::string& expected_after_echo) {
    k.mark();
    k.send(line + "\r");
    return k.wait_for(line + "\r\n" + expected_after_echo);
}


TEST(ScreenPty, ATerminalThatNeverAnswersIsAskedOnceThenTheTrackedCursorServes) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    auto started = std::chrono::steady_clock::now();
    // Banner, then the line typed after the prompt: the cursor is on row 2.
    EXPECT_TRUE(enter_line(k, "(goto-xy)", AskCursor + "(0 2)\r\n> "));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(count_of(k.since_mark(), AskCursor), 1u);
    EXPECT_TRUE(enter_line(k, "(goto-xy)", "(0 4)\r\n> "));
    EXPECT_EQ(count_of(k.since_mark(), AskCursor), 0u);

    // GOTO-XY moves with the terminal's sequence (1-based) and keeps the
    // console column, so the result starts on a fresh line.
    EXPECT_TRUE(enter_line(k, "(goto-xy 3 4)", "\x1b[5;4H\r\n(0 6)\r\n> "));
    EXPECT_TRUE(enter_line(k, "(goto-xy 200 -7)", "\x1b[1;80H\r\n(0 7)\r\n> "));
    EXPECT_TRUE(enter_line(k, "(cls)", "\x1b[H\x1b[2JNIL\r\n> "));
    EXPECT_TRUE(enter_line(k, "(goto-xy)", "(0 2)\r\n> "));
    EXPECT_TRUE(enter_line(k, "(cleol)", "\x1b[KNIL\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ScreenPty, TheAnswerGivesThePositionAndKeysTypedMeanwhileAreKeptOrAct) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(goto-xy)\r");
    ASSERT_TRUE(k.wait_for(AskCursor));
    k.send("(list 1 2)\r\x1b[3;7R");
    EXPECT_TRUE(k.wait_for("(6 2)\r\n> (list 1 2)\r\n(1 2)\r\n> "));
    // A terminal that answered is asked every time.
    k.mark();
    k.send("(goto-xy 200 100)\r");
    ASSERT_TRUE(k.wait_for(AskCursor));
    k.send("\x1b[9;1R");
    EXPECT_TRUE(k.wait_for("\x1b[24;80H\r\n(0 8)\r\n> "));
    // A break key typed before the answer acts as soon as the answer is in.
    k.mark();
    k.send("(goto-xy)\r");
    ASSERT_TRUE(k.wait_for(AskCursor));
    k.send("\x03\x1b[2;2R");
    EXPECT_TRUE(k.wait_for("[ back to top level ]\r\n> "));
    EXPECT_EQ(k.since_mark().find("(1 1)"), std::string::npos);
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

TEST(ScreenPty, AGarbledAnswerCountsAsNoneAndNothingHangs) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(goto-xy)\r");
    ASSERT_TRUE(k.wait_for(AskCursor));
    k.send("\x1b[5;R");
    EXPECT_TRUE(k.wait_for("(0 2)\r\n> "));
    // The garbage went to the line editor as keys, which it refuses.
    EXPECT_TRUE(k.wait_for("\a"));
    EXPECT_TRUE(enter_line(k, "(goto-xy)", "(0 4)\r\n> "));
    EXPECT_EQ(count_of(k.since_mark(), AskCursor), 0u);
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

TEST(ScreenPty, APictureShowsInHalfBlocksAndTheTextComesBackWithTheNormalScreen) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(mode 19)\r");
    ASSERT_TRUE(k.wait_for(EnterPicture));
    ASSERT_TRUE(k.wait_for("(80 24 319 199)\r\n> "));
    // Twenty rows of picture above four lines of text that scroll alone.
    EXPECT_NE(k.since_mark().find("\x1b[21;24r"), std::string::npos);
    EXPECT_EQ(count_of(k.since_mark(), HalfBlock), 80u * 20u);
    EXPECT_TRUE(enter_line(k, "(color 40)", "40\r\n> "));
    k.mark();
    k.send("(move 0 0 319 199)\r");
    EXPECT_TRUE(k.wait_for("T\r\n> "));
    // Only the cells the line crosses are drawn again, in red, before the
    // interpreter waits for the next line.
    EXPECT_TRUE(k.wait_for(EndOfPicture));
    EXPECT_NE(k.since_mark().find(";255;0;0m"), std::string::npos);
    EXPECT_EQ(count_of(k.since_mark(), HalfBlock), 80u);
    k.mark();
    k.send("(mode 3)\r");
    ASSERT_TRUE(k.wait_for(LeavePicture));
    EXPECT_TRUE(k.wait_for("(80 24 319 199)\r\n> (color 40)\r\n40\r\n> (move 0 0 319 199)\r\nT\r\n> (mode 3)\r\n"
                           "(80 24 -1 -1)\r\n> "));
    EXPECT_EQ(count_of(k.since_mark(), HalfBlock), 0u);
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ScreenPty, AResizedWindowGetsThePictureLaidOutAgain) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.send("(mode 18)\r");
    ASSERT_TRUE(k.wait_for("(80 24 639 479)\r\n> "));
    k.mark();
    k.resize(30, 100);
    EXPECT_TRUE(k.wait_for("\x1b[25;30r"));
    // The text lines show again what was written, the prompt last.
    EXPECT_TRUE(k.wait_for("(80 24 639 479)\r\n> "));
    EXPECT_TRUE(k.wait_for(HalfBlock));
    k.mark();
    k.send("(mode 18)\r");
    EXPECT_TRUE(k.wait_for("(100 30 639 479)\r\n> "));
    // Resized again and again while a program draws for a second: it goes on
    // to its end.
    k.mark();
    k.send("(let ((end (+ (get-internal-real-time) 1000)))\r"
           "  (loop (move 0 0 (rem (get-internal-real-time) 640) 479)\r"
           "        (if (> (get-internal-real-time) end) (return 'done))))\r");
    for (int size = 0; size < 6; ++size) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        k.resize(size % 2 ? 20 : 40, size % 2 ? 70 : 120);
    }
    EXPECT_TRUE(k.wait_for("DONE\r\n> ", 60000));
    EXPECT_GE(count_of(k.since_mark(), "\x1b[r\x1b[H\x1b[2J"), 1u);
    // The row depends on how the text lines scrolled; the prompt must be
    // there before the next key, which a busy interpreter would discard.
    EXPECT_TRUE(enter_line(k, "(goto-xy)", "(0 "));
    EXPECT_TRUE(k.wait_for(")\r\n> "));
    k.send("\x1a");
    EXPECT_TRUE(k.wait_for(LeavePicture));
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ScreenPty, AChildProgramRunsOnTheNormalScreenAndThePictureComesBack) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.send("(mode 13)\r");
    ASSERT_TRUE(k.wait_for("(80 24 319 199)\r\n> "));
    k.mark();
    k.send("(system \"echo child-output\")\r");
    EXPECT_TRUE(k.wait_for(LeavePicture));
    EXPECT_TRUE(k.wait_for("child-output"));
    EXPECT_TRUE(k.wait_for(EnterPicture));
    EXPECT_TRUE(k.wait_for("T\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ScreenPty, EndOfInputInAGraphicsModeLeavesThePictureAndRestoresTheTerminal) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.send("(mode 19)\r");
    ASSERT_TRUE(k.wait_for("(80 24 319 199)\r\n> "));
    k.mark();
    k.send("\x1a");
    EXPECT_TRUE(k.wait_for(LeavePicture));
    EXPECT_EQ(k.finish(), 0);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ScreenPty, AFatalErrorInAGraphicsModeShowsItsMessageOnTheNormalScreen) {
    PtySession k(KORVA_BINARY, {"-b"}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.send("(mode 19)\r");
    ASSERT_TRUE(k.wait_for("(80 24 319 199)\r\n> "));
    k.mark();
    k.send("(car 5)\r");
    ASSERT_TRUE(k.wait_for(LeavePicture));
    EXPECT_TRUE(k.wait_for("> (car 5)\r\nerror: bad argument type - 5\r\nerror: uncaught error\r\n"));
    EXPECT_EQ(k.finish().kind, testing::Ending::Exited);
    EXPECT_TRUE(k.settings_restored());
}

TEST(ScreenPty, SigtermInAGraphicsModeLeavesThePictureAndRestoresTheTerminal) {
    PtySession k(KORVA_BINARY, {}, Utf8, Ready);
    ASSERT_TRUE(k.started());
    k.send("(mode 19)\r");
    ASSERT_TRUE(k.wait_for("(80 24 319 199)\r\n> "));
    k.mark();
    kill(k.pid(), SIGTERM);
    EXPECT_TRUE(k.wait_for(LeavePicture));
    EXPECT_EQ(k.finish(), testing::killed_by(SIGTERM));
    EXPECT_TRUE(k.settings_restored());
}

}  // namespace
}  // namespace korva
