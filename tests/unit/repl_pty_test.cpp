// The top level and the break loop on a real terminal.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/native_stack.h"
#include "pty_session.h"

namespace korva {
namespace {

using testing::Launch;
using testing::PtySession;
using testing::visible;

const std::string Banner = "KORVA version 2.1g\r\n";

// A private directory for the files a test needs, removed afterwards.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/korva-pty-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempDir() {
        for (const auto& f : files_) std::remove(f.c_str());
        rmdir(path_.c_str());
    }
    std::string file(const std::string& name, const std::string& content = "") {
        std::string path = path_ + "/" + name;
        files_.push_back(path);
        if (!content.empty()) std::ofstream(path) << content;
        return path;
    }
    std::string read(const std::string& path) const {
        std::ifstream f(path, std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        return text.str();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};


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

// Each line is sent once the prompt before it is seen, so that the output of
// every step can be checked on its own.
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
    k.send("(let ((n 0)) (princ \"running\") (terpri) (loop (setq n (1+ n))))\r");
    ASSERT_TRUE(k.wait_for("running\r\n"));
    k.mark();
    k.send("\x03");
    EXPECT_TRUE(k.wait_for("[ back to top level ]\r\n> "));
    k.mark();
    k.send("(+ 1 2)\r");
    EXPECT_TRUE(k.wait_for("3\r\n> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// One paste of several lines: every form runs, in order, with its result.
TEST(ReplPty, PastedFormsAllRunInOrder) {
    PtySession k(KORVA_BINARY, {}, "", Banner + "> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(defun f (n)\r  (if (< n 2) n (+ (f (- n 1)) (f (- n 2)))))\r(f 10)\r(list 1 2) 'two\r");
    const std::string expected =
        "(defun f (n)\r\n  (if (< n 2) n (+ (f (- n 1)) (f (- n 2)))))\r\nF\r\n> (f 10)\r\n55\r\n"
        "> (list 1 2) 'two\r\n(1 2)\r\n> \r\nTWO\r\n> ";
    EXPECT_TRUE(k.wait_for(expected));
    EXPECT_EQ(k.since_mark(), expected);
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// A loop that runs until the test lets it end, through a file it loads.
std::string loop_until_file(const std::string& path) {
    return "(progn (princ \"running\") (terpri) (loop (if (load \"" + path + "\" :verbose nil) (return 'done))))\r";
}

TEST(ReplPty, KeysTypedDuringALoopAppearAtTheNextPrompt) {
    TempDir dir;
    std::string go = dir.file("go.lsp");
    PtySession k(KORVA_BINARY, {}, "", Banner + "> ");
    ASSERT_TRUE(k.started());
    k.send(loop_until_file(go));
    ASSERT_TRUE(k.wait_for("running\r\n"));
    k.mark();
    k.send("(+ 1 2)\r(list 3\r 4)\r");
    ASSERT_TRUE(k.wait_until_read());  // taken by the running program
    std::ofstream(go) << "t\n";
    EXPECT_TRUE(k.wait_for("(3 4)\r\n> "));
    EXPECT_EQ(k.since_mark(), "DONE\r\n> (+ 1 2)\r\n3\r\n> (list 3\r\n 4)\r\n(3 4)\r\n> ");
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

TEST(ReplPty, ReadCharOnTheTerminalTakesKeysTypedAhead) {
    TempDir dir;
    std::string go = dir.file("go.lsp");
    PtySession k(KORVA_BINARY, {}, "", Banner + "> ");
    ASSERT_TRUE(k.started());
    // The form's own line end comes first, then the key typed meanwhile.
    k.send("(progn (princ \"running\") (terpri) (loop (if (load \"" + go +
           "\" :verbose nil) (return))) (list (read-char *terminal-io*) (read-char *terminal-io*)))\r");
    ASSERT_TRUE(k.wait_for("running\r\n"));
    k.mark();
    k.send("q\r");
    ASSERT_TRUE(k.wait_until_read());
    std::ofstream(go) << "t\n";
    EXPECT_TRUE(k.wait_for("#\\q)\r\n> "));
    EXPECT_EQ(k.since_mark(), "q\r\n(#\\Newline #\\q)\r\n> ");
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

TEST(ReplPty, CtrlCInTheMiddleOfAQueuedPasteStopsTheLoop) {
    PtySession k(KORVA_BINARY, {}, "", Banner + "> ");
    ASSERT_TRUE(k.started());
    k.send("(progn (princ \"running\") (terpri) (loop))\r");
    ASSERT_TRUE(k.wait_for("running\r\n"));
    k.mark();
    k.send("(+ 1 2)\r(+ 3");
    ASSERT_TRUE(k.wait_until_read());
    // What was typed before Ctrl-C is forgotten; what comes after it runs.
    k.send(" 4)\r\x03(+ 5 6)\r");
    EXPECT_TRUE(k.wait_for("11\r\n> "));
    EXPECT_EQ(k.since_mark(), "\r\n[ back to top level ]\r\n> (+ 5 6)\r\n11\r\n> ");
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// An error forgets the rest of its own line only.
TEST(ReplPty, AnErrorDiscardsOnlyTheRestOfItsLine) {
    PtySession k(KORVA_BINARY, {}, "", Banner + "> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(car 1) 'lost\r'kept\r");
    EXPECT_TRUE(k.wait_for("KEPT\r\n> "));
    EXPECT_EQ(k.since_mark(), "(car 1) 'lost\r\nerror: bad argument type - 1\r\n> 'kept\r\nKEPT\r\n> ");
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
}

// A terminal is polled for Ctrl-C even when standard input is a file; in
// batch mode Ctrl-C ends the run as failed, at a prompt too.
TEST(ReplPty, CtrlCStopsAJobWhoseInputIsRedirectedAndEndsABatchRun) {
    TempDir dir;
    std::string job = dir.file("job.lsp", "(princ \"running\") (terpri) (loop)\n");
    {
        PtySession k(KORVA_BINARY, {"-w", job}, Launch{"/dev/null", "", {}}, "running\r\n");
        ASSERT_TRUE(k.started());
        k.mark();
        k.send("\x03");
        EXPECT_TRUE(k.wait_for("[ back to top level ]\r\n"));
        EXPECT_EQ(k.finish(), 0);  // then the end of the redirected input
        EXPECT_TRUE(k.settings_restored());
    }
    PtySession k(KORVA_BINARY, {"-b", "-w", job}, Launch{"/dev/null", "", {}}, "running\r\n");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("\x03");
    EXPECT_TRUE(k.wait_for("\r\nerror: interrupted\r\n"));
    EXPECT_EQ(k.finish(), 2);  // the fatal status
    EXPECT_EQ(k.since_mark().find("back to top level"), std::string::npos);
    EXPECT_TRUE(k.settings_restored());

    PtySession prompted(KORVA_BINARY, {"-b"}, "", Banner + "> ");
    ASSERT_TRUE(prompted.started());
    prompted.send("(+ 1\x03");
    EXPECT_TRUE(prompted.wait_for("(+ 1\r\nerror: interrupted\r\n"));
    EXPECT_EQ(prompted.finish(), 2);
    EXPECT_TRUE(prompted.settings_restored());
}

// On a UTF-8 terminal the code page's characters travel as their glyphs,
// one column each; files and redirected output keep the bytes.
TEST(ReplPty, AUtf8TerminalShowsAndTypesTheCodePage) {
    TempDir dir;
    std::string dribble = dir.file("dribble.txt");
    PtySession k(KORVA_BINARY, {}, Launch{"", "", {"LANG=en_US.UTF-8"}}, Banner + "> ");
    ASSERT_TRUE(k.started());
    struct Step {
        std::string typed, shown;
    } steps[] = {
        {"(princ (coerce (mapcar 'int-char '(201 205 187 130)) 'string))",
         "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xc3\xa9\r\n\"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xc3\xa9\"\r\n> "},
        {"(dribble \"" + dribble + "\")", "T\r\n> "},
        {"(char-int (char \"\xc3\xa9\" 0))", "130\r\n> "},
        {"(char-upcase #\\\xc3\xa9)", "#\\\xc3\x89\r\n> "},
        {"(length \"a\xe2\x82\xac" "b\")", "\a"},  // no such glyph: a beep, and it is dropped
        {"(princ (coerce (list (int-char 130) (int-char 9) #\\|) 'string))", "\xc3\xa9       |"},
        {"(dribble)", "NIL\r\n> "},
    };
    for (const Step& step : steps) {
        k.mark();
        k.send(step.typed + "\r");
        EXPECT_TRUE(k.wait_for(step.shown)) << step.typed << "\n" << visible(k.since_mark());
        EXPECT_TRUE(k.wait_for("> ")) << step.typed;
    }
    EXPECT_NE(k.output().find("2\r\n> "), std::string::npos) << "the refused character is not in the string";
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    std::string transcript = dir.read(dribble);
    EXPECT_NE(transcript.find("(char-int (char \"\x82\" 0))\n130\n"), std::string::npos) << visible(transcript);
    EXPECT_NE(transcript.find("\x82\t|"), std::string::npos) << visible(transcript);
}

TEST(ReplPty, RedirectedOutputKeepsTheBytesOnAUtf8Terminal) {
    TempDir dir;
    std::string out = dir.file("out.txt");
    PtySession k(KORVA_BINARY, {}, Launch{"", out, {"LC_ALL=C.UTF-8"}}, Banner + "> ");
    ASSERT_TRUE(k.started());
    k.mark();
    k.send("(princ (coerce (list (int-char 130) (int-char 201)) 'string))\r");
    EXPECT_TRUE(k.wait_for("> "));
    k.send("\x1a");
    EXPECT_EQ(k.finish(), 0);
    EXPECT_EQ(dir.read(out), "\x82\xc9\n\"\x82\xc9\"\n");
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
