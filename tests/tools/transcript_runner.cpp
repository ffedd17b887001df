// Runs transcript files against the korva binary.
//
// A transcript file holds cases; each feeds standard input to a fresh korva
// process in an empty working directory and compares what it printed:
//
//   === name of the case
//   --- args: -b -w            command-line arguments (optional)
//   --- env: NAME=VALUE         an environment variable (optional, repeatable)
//   --- file: init.lsp          a file created in the working directory
//   (print 1)
//   --- stdin
//   (car '(1 2))
//   --- stdout
//   1
//   --- stderr                  (optional: unchecked when absent)
//   KORVA version 2.1g
//   --- status: 0               (optional: 0 when absent)
//   --- deep                    (optional: a recursion hundreds of thousands of
//                                calls deep; skipped under KORVA_GC_STRESS, where
//                                it would take hours)
//   --- overflow                (optional: the case overflows the interpreter's
//                                stack on purpose; in sanitizer builds
//                                (KORVA_SANITIZED) it runs on a 32 MiB stack
//                                (KORVA_STACK_MIB), since the sanitizers cannot
//                                follow an exception out of a stack deeper than
//                                64 MiB)
//   --- then                    (optional, repeatable: starts another run of
//                                korva in the same working directory, after
//                                the one before; its own sections follow, and
//                                its files are written before it starts)
//   --- large                   (optional: tens of thousands of allocations on
//                                a large heap; skipped under KORVA_GC_STRESS,
//                                where each of them collects that heap)
//
// The case's working directory, wherever it appears in what korva printed
// (a full path of a file, say), is shown as $DIR.
//
// In the expected stdout and stderr, "#ADDR" stands for "#" and the
// lower-case hexadecimal digits of a cell address, which change with every
// collection (so also under KORVA_GC_STRESS).
//
// Section text is taken line by line, each line ending in a newline; blank
// lines at the end of a section are dropped, and a section header ending in
// " -n" drops the last newline too. Lines starting with
// "#" before the first case are comments.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Case {
    std::string name;
    int line = 0;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<std::pair<std::string, std::string>> files;
    std::string stdin_text;
    std::optional<std::string> expected_stdout;
    std::optional<std::string> expected_stderr;
    int expected_status = 0;
    bool deep = false;
    bool overflow = false;
    std::vector<Case> later_runs;  // in the same working directory, in order
    bool large = false;
};

struct Outcome {
    std::string out, err;
    int status = -1;
    bool timed_out = false;
};

std::vector<std::string> split_args(const std::string& text) {
    std::vector<std::string> result;
    std::string current;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) result.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) result.push_back(current);
    return result;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<Case> parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        std::exit(2);
    }
    std::vector<Case> cases;
    std::string line;
    int number = 0;
    std::string* section = nullptr;
    bool drop_newline = false;
    auto finish_section = [&]() {
        // Blank lines that separate cases belong to no section.
        while (section && section->size() >= 2 && section->compare(section->size() - 2, 2, "\n\n") == 0)
            section->pop_back();
        if (section && *section == "\n") section->clear();
        if (section && drop_newline && !section->empty() && section->back() == '\n') section->pop_back();
        section = nullptr;
        drop_newline = false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (starts_with(line, "=== ")) {
            finish_section();
            cases.push_back(Case{});
            cases.back().name = line.substr(4);
            cases.back().line = number;
            continue;
        }
        if (cases.empty()) continue;
        Case& first = cases.back();
        Case& c = first.later_runs.empty() ? first : first.later_runs.back();
        if (starts_with(line, "--- ")) {
            finish_section();
            std::string header = line.substr(4);
            if (header.size() > 3 && header.compare(header.size() - 3, 3, " -n") == 0) {
                drop_newline = true;
                header.resize(header.size() - 3);
            }
            if (starts_with(header, "args:")) {
                c.args = split_args(header.substr(5));
            } else if (starts_with(header, "env:")) {
                std::string v = header.substr(4);
                c.env.push_back(v.substr(v.find_first_not_of(' ')));
            } else if (starts_with(header, "status:")) {
                c.expected_status = std::atoi(header.substr(7).c_str());
            } else if (starts_with(header, "file:")) {
                std::string name = header.substr(5);
                c.files.emplace_back(name.substr(name.find_first_not_of(' ')), "");
                section = &c.files.back().second;
            } else if (header == "deep") {
                first.deep = true;
            } else if (header == "overflow") {
                first.overflow = true;
            } else if (header == "then") {
                first.later_runs.push_back(Case{});
                first.later_runs.back().line = number;
            } else if (header == "large") {
                first.large = true;
            } else if (header == "stdin") {
                section = &c.stdin_text;
            } else if (header == "stdout") {
                c.expected_stdout = "";
                section = &*c.expected_stdout;
            } else if (header == "stderr") {
                c.expected_stderr = "";
                section = &*c.expected_stderr;
            } else {
                std::cerr << path << ":" << number << ": unknown section '" << header << "'\n";
                std::exit(2);
            }
            continue;
        }
        if (section) *section += line + "\n";
    }
    finish_section();
    return cases;
}

std::string make_work_directory() {
    char pattern[] = "/tmp/korva-transcript-XXXXXX";
    char* dir = mkdtemp(pattern);
    if (!dir) {
        perror("mkdtemp");
        std::exit(2);
    }
    return dir;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void remove_tree(const std::string& dir) {
    std::string command = "rm -rf '" + dir + "'";
    int ignored = std::system(command.c_str());
    (void)ignored;
}

// Runs korva once in the working directory, after writing the run's files.
Outcome run_korva(const std::string& korva, const Case& c, const std::string& dir, int timeout_seconds) {
    for (const auto& [name, text] : c.files) {
        std::ofstream f(dir + "/" + name, std::ios::binary);
        f << text;
    }
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) {
        perror("pipe");
        std::exit(2);
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        if (chdir(dir.c_str()) != 0) _exit(127);
        for (const auto& e : c.env) putenv(strdup(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(korva.c_str()));
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(korva.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

    Outcome outcome;
    size_t written = 0;
    int in_fd = in_pipe[1];
    if (c.stdin_text.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    int out_fd = out_pipe[0], err_fd = err_pipe[0];
    time_t deadline = time(nullptr) + timeout_seconds;
    while (out_fd >= 0 || err_fd >= 0) {
        if (time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            outcome.timed_out = true;
            break;
        }
        pollfd fds[3];
        int n = 0;
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
        if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
        if (poll(fds, n, 200) < 0 && errno != EINTR) break;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in_fd) {
                ssize_t k = write(in_fd, c.stdin_text.data() + written, c.stdin_text.size() - written);
                if (k > 0) written += static_cast<size_t>(k);
                if (k < 0 && errno != EAGAIN) written = c.stdin_text.size();
                if (written == c.stdin_text.size()) {
                    close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            char buffer[4096];
            ssize_t k = read(fds[i].fd, buffer, sizeof buffer);
            std::string& target = fds[i].fd == out_fd ? outcome.out : outcome.err;
            if (k > 0) {
                target.append(buffer, static_cast<size_t>(k));
            } else {
                close(fds[i].fd);
                (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    if (out_fd >= 0) close(out_fd);
    if (err_fd >= 0) close(err_fd);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus))
        outcome.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        outcome.status = 128 + WTERMSIG(wstatus);
    if (char* real = realpath(dir.c_str(), nullptr)) {
        replace_all(outcome.out, real, "$DIR");
        replace_all(outcome.err, real, "$DIR");
        std::free(real);
    }
    return outcome;
}

bool is_address_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Compares actual output with expected text in which "#ADDR" matches "#"
// and one or more address digits.
bool matches(std::string_view expected, std::string_view actual) {
    static constexpr std::string_view Address = "#ADDR";
    size_t at = expected.find(Address);
    if (at == std::string_view::npos) return expected == actual;
    if (actual.substr(0, at + 1) != expected.substr(0, at + 1)) return false;
    std::string_view rest = expected.substr(at + Address.size());
    for (size_t end = at + 1; end < actual.size() && is_address_digit(actual[end]); ++end)
        if (matches(rest, actual.substr(end + 1))) return true;
    return false;
}

void show_difference(const char* what, const std::string& expected, const std::string& actual) {
    std::cout << "  " << what << " expected:\n" << expected << (expected.empty() || expected.back() != '\n' ? "\n" : "")
              << "  " << what << " actual:\n" << actual << (actual.empty() || actual.back() != '\n' ? "\n" : "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: transcript_runner KORVA FILE...\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    char* resolved = realpath(argv[1], nullptr);
    if (!resolved) {
        std::cerr << "cannot find " << argv[1] << "\n";
        return 2;
    }
    std::string korva = resolved;  // cases run in their own working directory
    std::free(resolved);
    int timeout = std::getenv("KORVA_GC_STRESS") ? 600 : 60;
    bool stress = std::getenv("KORVA_GC_STRESS") != nullptr;
    bool small_stack_for_overflow = std::getenv("KORVA_SANITIZED") != nullptr;
    int passed = 0, failed = 0, skipped = 0;
    for (int f = 2; f < argc; ++f) {
        for (Case& c : parse(argv[f])) {
            if (stress && (c.deep || c.large)) {
                ++skipped;
                continue;
            }
            std::string dir = make_work_directory();
            bool case_ok = true;
            for (size_t r = 0; r <= c.later_runs.size(); ++r) {
                Case run = r == 0 ? c : c.later_runs[r - 1];
                if (small_stack_for_overflow && c.overflow) run.env.push_back("KORVA_STACK_MIB=32");
                Outcome o = run_korva(korva, run, dir, timeout);
                bool ok = !o.timed_out && o.status == run.expected_status &&
                          (!run.expected_stdout || matches(*run.expected_stdout, o.out)) &&
                          (!run.expected_stderr || matches(*run.expected_stderr, o.err));
                if (ok) continue;
                if (case_ok) std::cout << "FAIL " << argv[f] << ":" << c.line << ": " << c.name << "\n";
                case_ok = false;
                if (r > 0) std::cout << "  run " << r + 1 << " (line " << run.line << ")\n";
                if (o.timed_out) std::cout << "  timed out\n";
                if (o.status != run.expected_status)
                    std::cout << "  status expected " << run.expected_status << ", got " << o.status << "\n";
                if (run.expected_stdout && !matches(*run.expected_stdout, o.out))
                    show_difference("stdout", *run.expected_stdout, o.out);
                if (run.expected_stderr && !matches(*run.expected_stderr, o.err))
                    show_difference("stderr", *run.expected_stderr, o.err);
            }
            remove_tree(dir);
            if (case_ok)
                ++passed;
            else
                ++failed;
        }
    }
    std::cout << passed << " passed, " << failed << " failed, " << skipped << " skipped\n";
    return failed == 0 && passed + skipped > 0 ? 0 : 1;
}
