// A program run on a real pseudo-terminal, driven as a user would: keys in,
// screen output read back.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace korva::testing {

const std::string Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
const std::string Home = "\x1b[H", End = "\x1bOF", Delete = "\x1b[3~";

// Control characters made visible for failure reports.
inline std::string visible(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n\n";
        else if (c < 32 || c == 127) out += "^" + std::string(1, static_cast<char>(c ^ 64));
        else out += static_cast<char>(c);
    }
    return out;
}

class PtySession {
public:
    // Starts the console probe on a new terminal; standard input comes from a
    // file when one is named.
    explicit PtySession(const std::string& mode, const std::string& stdin_file = "")
        : PtySession(CONSOLE_PROBE, {mode}, stdin_file, "ready\r\n") {}

    // Starts a program on a new terminal and waits for its first output.
    PtySession(const std::string& program, const std::vector<std::string>& args, const std::string& stdin_file,
               const std::string& ready_text) {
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
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        started_ = wait_for(ready_text);
    }

    ~PtySession() {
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

    // The window changes size, as when the user resizes it.
    void resize(int rows, int columns) {
        struct winsize size {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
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

}  // namespace korva::testing
