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
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace korva::testing {

const std::string Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
const std::string Home = "\x1b[H", End = "\x1bOF", Delete = "\x1b[3~";

// Generous: the programs may run under the sanitizers or collect at every
// allocation, on a loaded machine. Only a failing wait takes this long.
constexpr int PtyTimeoutMs = 20000;

// Control characters made visible for failure reports.
inline std::string visible(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n\n";
        else if (c < 32 || c == 127) out.append(1, '^').append(1, static_cast<char>(c ^ 64));
        else out += static_cast<char>(c);
    }
    return out;
}

// How a program on the terminal ended, or that it has not.
struct Ending {
    enum Kind { Exited, Killed, StillRunning };
    Kind kind;
    int number;  // the exit status, or the signal that ended it

    // A plain number is an exit status.
    Ending(int exit_status) : kind(Exited), number(exit_status) {}
    Ending(Kind k, int n) : kind(k), number(n) {}
    bool operator==(const Ending&) const = default;
};
inline Ending killed_by(int signal_number) { return {Ending::Killed, signal_number}; }
inline const Ending still_running{Ending::StillRunning, 0};

inline void PrintTo(const Ending& e, std::ostream* out) {
    switch (e.kind) {
        case Ending::Exited: *out << "exited with status " << e.number; break;
        case Ending::Killed: *out << "killed by signal " << e.number << " (" << strsignal(e.number) << ")"; break;
        case Ending::StillRunning: *out << "still running"; break;
    }
}

// How the program is started besides its arguments.
struct Launch {
    std::string stdin_file;                // standard input from this file, not the terminal
    std::string stdout_file;               // standard output to this file, not the terminal
    std::vector<std::string> environment;  // NAME=value; the locale is plain C unless set here
};

class PtySession {
public:
    // Starts the console probe on a new terminal.
    explicit PtySession(const std::string& mode, const std::string& stdin_file = "")
        : PtySession(CONSOLE_PROBE, {mode}, Launch{stdin_file, "", {}}, "ready\r\n") {}
    PtySession(const std::string& mode, const Launch& launch)
        : PtySession(CONSOLE_PROBE, {mode}, launch, "ready\r\n") {}

    PtySession(const std::string& program, const std::vector<std::string>& args, const std::string& stdin_file,
               const std::string& ready_text)
        : PtySession(program, args, Launch{stdin_file, "", {}}, ready_text) {}

    // Starts a program on a new terminal and waits for its first output.
    PtySession(const std::string& program, const std::vector<std::string>& args, const Launch& launch,
               const std::string& ready_text) {
        struct winsize size {24, 80, 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        tcgetattr(slave_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            int input = launch.stdin_file.empty() ? slave_ : open(launch.stdin_file.c_str(), O_RDONLY);
            int output = launch.stdout_file.empty()
                             ? slave_
                             : open(launch.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(input, 0);
            dup2(output, 1);
            dup2(slave_, 2);
            close(master_);
            for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
            for (const auto& setting : launch.environment) putenv(const_cast<char*>(setting.c_str()));
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        started_ = wait_for(ready_text);
    }

    ~PtySession() {
        if (::testing::Test::HasFailure()) std::fprintf(stderr, "terminal output:\n%s\n", visible(output_).c_str());
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }

    bool started() const { return started_; }

    // Types the keys; the program's output is read meanwhile, so that a long
    // paste cannot stall on a full terminal in either direction.
    void send(const std::string& keys) {
        size_t done = 0;
        while (done < keys.size()) {
            struct pollfd p {master_, POLLIN | POLLOUT, 0};
            if (poll(&p, 1, PtyTimeoutMs) <= 0) return;
            if (p.revents & POLLIN) read_some();
            if (p.revents & POLLOUT) {
                ssize_t n = write(master_, keys.data() + done, std::min<size_t>(keys.size() - done, 256));
                if (n <= 0) return;
                done += static_cast<size_t>(n);
            } else if (!(p.revents & POLLIN)) {
                return;
            }
        }
    }
    // An Escape on its own: the next key must come well after the program
    // has read it, past the time it waits for the rest of a sequence.
    void send_lone_escape() {
        send("\x1b");
        wait_until_read();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // Waits until the program has read every key sent so far. A poll of the
    // terminal's own side first moves keys still in transit into its input
    // queue, so an empty queue means they were read.
    bool wait_until_read(int timeout_ms = PtyTimeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            struct pollfd p {slave_, POLLIN, 0};
            if (poll(&p, 1, 0) == 0) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The window changes size, as when the user resizes it.
    void resize(int rows, int columns) {
        struct winsize size {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
    }

    // Reads until the output since the last mark contains the text.
    bool wait_for(const std::string& text, int timeout_ms = PtyTimeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (output_.find(text, mark_) == std::string::npos) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            struct pollfd p {master_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            if (!read_some()) return false;
        }
        return true;
    }
    // Output from here on is what the next checks look at.
    void mark() { mark_ = output_.size(); }
    std::string since_mark() const { return output_.substr(mark_); }
    const std::string& output() const { return output_; }

    // Waits for the program to end.
    Ending finish(int timeout_ms = PtyTimeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                finished_ = true;
                drain();
                if (WIFSIGNALED(status)) return killed_by(WTERMSIG(status));
                return WEXITSTATUS(status);
            }
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return still_running;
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

    // Waits until the program has handed the terminal to its own line mode.
    bool wait_for_line_mode() {
        for (int i = 0; i < PtyTimeoutMs / 10; ++i) {
            struct termios now;
            tcgetattr(slave_, &now);
            if (now.c_lflag & ICANON) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    pid_t pid() const { return pid_; }

private:
    bool read_some() {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<size_t>(n));
        return true;
    }
    void drain() {
        struct pollfd p {master_, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && read_some()) {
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
