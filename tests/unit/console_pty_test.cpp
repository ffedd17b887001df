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

namespace {

const std::string Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
const std::string Home = "\x1b[H", End = "\x1bOF", Delete = "\x1b[3~";

// Control characters made visible for failure reports.
std::string visible(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n\n";
        else if (c < 32 || c == 127) out += "^" + std::string(1, static_cast<char>(c ^ 64));
        else out += static_cast<char>(c);
    }
    return out;
}

class ConsoleSession {
public:
    // Starts the probe on a new terminal; standard input comes from a file
    // when one is named.
    explicit ConsoleSession(const std::string& mode, const std::string& stdin_file = "") {
        struct winsize size {24, 80, 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        tcgetattr(slave_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            int input = stdin_file.empty() ? slave_ : open(stdin_file.c_str(), O_RDONLY);
            dup2(input, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            close(master_);
            execl(CONSOLE_PROBE, CONSOLE_PROBE, mode.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        started_ = wait_for("ready\r\n");
    }

    ~ConsoleSession() {
        if (::testing::Test::HasFailure()) std::fprintf(stderr, "probe output:\n%s\n", visible(output_).c_str());
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }

    bool started() const { return started_; }

    void send(const std::string& keys) {
        ssize_t n = write(master_, keys.data(), keys.size());
        (void)n;
    }
    // An Escape on its own needs a pause before the next key.
    void send_lone_escape() {
        send("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // Reads until the output since the last mark contains the text.
    bool wait_for(const std::string& text, int timeout_ms = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (output_.find(text, mark_) == std::string::npos) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            struct pollfd p {master_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            char buffer[512];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Output from here on is what the next checks look at.
    void mark() { mark_ = output_.size(); }
    std::string since_mark() const { return output_.substr(mark_); }

    // Waits for the probe to end; its exit status, or -1.
    int finish() {
        for (int i = 0; i < 500; ++i) {
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                finished_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    bool settings_restored() {
        struct termios after;
        tcgetattr(slave_, &after);
        return after.c_iflag == before_.c_iflag && after.c_oflag == before_.c_oflag &&
               after.c_lflag == before_.c_lflag && after.c_cflag == before_.c_cflag &&
               std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc) == 0;
    }
    bool in_raw_mode() {
        struct termios now;
        tcgetattr(slave_, &now);
        return !(now.c_lflag & (ECHO | ICANON | ISIG)) && !(now.c_oflag & OPOST);
    }

    // Waits until the probe has handed the terminal to its own line mode.
    bool wait_for_line_mode() {
        for (int i = 0; i < 500; ++i) {
            struct termios now;
            tcgetattr(slave_, &now);
            if (now.c_lflag & ICANON) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    pid_t pid() const { return pid_; }

private:
    void drain() {
        struct pollfd p {master_, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            output_.append(buffer, static_cast<size_t>(n));
        }
    }

    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;
    bool started_ = false, finished_ = false;
    struct termios before_ {};
    std::string output_;
    size_t mark_ = 0;
};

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
