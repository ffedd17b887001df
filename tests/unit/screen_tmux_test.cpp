// The picture as a person sees it in a real terminal emulator: korva runs in
// tmux, keys are typed with send-keys and the screen is read back with its
// colours (capture-pane -e). Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace korva {
namespace {

struct Colour {
    int r = -1, g = -1, b = -1;  // -1: the terminal's default
    bool operator==(const Colour&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Colour& c) { return out << "(" << c.r << " " << c.g << " " << c.b << ")"; }
const Colour Black{0, 0, 0}, Red{255, 0, 0}, Green{0, 255, 0};

struct PaneCell {
    std::string glyph;
    Colour foreground, background;
};
using Pane = std::vector<std::vector<PaneCell>>;

const std::string HalfBlock = "\xe2\x96\x80";
// capture-pane drops the space after the prompt at the end of a line.
const std::string Prompt = "KORVA version 2.1g\n>\n";

// The cells of capture-pane -e output; tmux carries colours across lines.
Pane parse_pane(const std::string& text) {
    Pane pane(1);
    Colour foreground, background;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "\x1b[") == 0) {
            size_t end = text.find('m', i);
            std::vector<int> numbers;
            std::stringstream parameters(text.substr(i + 2, end - i - 2));
            for (std::string n; std::getline(parameters, n, ';');) numbers.push_back(n.empty() ? 0 : std::stoi(n));
            for (size_t k = 0; k < numbers.size(); ++k) {
                int p = numbers[k];
                if (p == 0) foreground = background = Colour{};
                if (p == 39) foreground = Colour{};
                if (p == 49) background = Colour{};
                if ((p == 38 || p == 48) && k + 4 < numbers.size() + 0 && numbers[k + 1] == 2) {
                    Colour c{numbers[k + 2], numbers[k + 3], numbers[k + 4]};
                    (p == 38 ? foreground : background) = c;
                    k += 4;
                }
            }
            i = end + 1;
        } else if (text[i] == '\n') {
            pane.emplace_back();
            ++i;
        } else {
            size_t length = (static_cast<unsigned char>(text[i]) >= 0xE0) ? 3 : (static_cast<unsigned char>(text[i]) >= 0xC0) ? 2 : 1;
            pane.back().push_back(PaneCell{text.substr(i, length), foreground, background});
            i += length;
        }
    }
    return pane;
}

// Runs a command and returns its standard output. A command that leaves a
// server behind (the first tmux command) gets no pipe, which the server would
// keep open.
std::string run(const std::vector<std::string>& argv, bool starts_server = false) {
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t child = fork();
    if (child == 0) {
        int output = starts_server ? open("/dev/null", O_WRONLY) : out[1];
        dup2(output, 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(child, nullptr, 0);
    return text;
}

bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys typed while the interpreter is busy are discarded, so each line is
// typed once the prompt before it shows.

// A tmux server of its own, running korva in one 80 x 24 pane between two
// records of the terminal's settings.
class TmuxKorva {
public:
    TmuxKorva() {
        char dir_template[] = "/tmp/korva-tmuxXXXXXX";
        dir_ = mkdtemp(dir_template);
        std::string script = "cd '" + dir_ + "' && stty -g > before && '" KORVA_BINARY "' -w; stty -g > after; touch ended; sleep 600";
        run({"tmux", "-u", "-S", socket(), "new-session", "-d", "-x", "80", "-y", "24", "-e", "LANG=C.UTF-8", script}, true);
    }
    ~TmuxKorva() {
        run({"tmux", "-S", socket(), "kill-server"});
        for (const char* name : {"before", "after", "ended", "socket"}) unlink((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }

    void type_line(const std::string& text) {
        run({"tmux", "-S", socket(), "send-keys", "-l", text});
        run({"tmux", "-S", socket(), "send-keys", "Enter"});
    }
    void type_key(const std::string& key) { run({"tmux", "-S", socket(), "send-keys", key}); }
    std::string screen(bool colours = false) {
        std::vector<std::string> argv{"tmux", "-S", socket(), "capture-pane", "-p"};
        if (colours) argv.push_back("-e");
        return run(argv);
    }
    bool wait_until(const std::function<bool()>& ready) {
        for (int i = 0; i < 200; ++i) {
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool wait_for_text(const std::string& text) {
        return wait_until([&] { return screen().find(text) != std::string::npos; });
    }
    bool ended() {
        return wait_until([&] { return access((dir_ + "/ended").c_str(), F_OK) == 0; });
    }
    bool settings_restored() { return !file_text(dir_ + "/before").empty() && file_text(dir_ + "/before") == file_text(dir_ + "/after"); }

    // The interpreter: the child of the pane's shell.
    pid_t korva_pid() {
        std::string shell = run({"tmux", "-S", socket(), "display-message", "-p", "#{pane_pid}"});
        std::ifstream children("/proc/" + std::to_string(std::stoi(shell)) + "/task/" + std::to_string(std::stoi(shell)) + "/children");
        pid_t pid = 0;
        children >> pid;
        return pid;
    }

private:
    std::string socket() const { return dir_ + "/socket"; }
    std::string dir_;
};

// The shapes drawn below, as the samples of an 80 x 20 cell picture of a
// 320 x 200 screen see them: 4 pixels a column, 5 pixel rows a half cell.
Colour expected_sample(int sample_row, int column) {
    if (sample_row >= 8 && sample_row <= 9 && column >= 5 && column <= 25) return Red;
    if (sample_row >= 19 && sample_row <= 37 && column >= 60 && column <= 62) return Green;
    return Black;
}

TEST(ScreenTmux, ShapesShowAsColouredHalfBlocksAndTextModeBringsBackTheNormalScreen) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxKorva t;
    ASSERT_TRUE(t.wait_for_text(Prompt)) << t.screen();
    t.type_line("(mode 19)");
    ASSERT_TRUE(t.wait_for_text("(80 24 319 199)\n>"));
    // A red bar across y 150-159, x 20-100, and a green one up x 240-249, y 10-100.
    // One form over several lines: the line editor takes 76 characters a line.
    t.type_line("(progn (color 40)");
    t.type_line("  (dotimes (i 10) (move 20 (+ 150 i) 100 (+ 150 i)))");
    t.type_line("  (color 48)");
    t.type_line("  (dotimes (i 10) (move (+ 240 i) 10 (+ 240 i) 100)) 'drawn)");
    ASSERT_TRUE(t.wait_for_text("DRAWN\n>"));
    Pane pane = parse_pane(t.screen(true));
    ASSERT_GE(pane.size(), 20u);
    for (int row = 0; row < 20; ++row) {
        ASSERT_EQ(pane[row].size(), 80u) << "row " << row;
        for (int column = 0; column < 80; ++column) {
            const PaneCell& cell = pane[row][column];
            ASSERT_EQ(cell.glyph, HalfBlock) << row << " " << column;
            EXPECT_EQ(cell.foreground, expected_sample(2 * row, column)) << "top of " << row << " " << column;
            EXPECT_EQ(cell.background, expected_sample(2 * row + 1, column)) << "bottom of " << row << " " << column;
        }
    }
    // The text lines below the picture go on with the dialogue.
    EXPECT_NE(t.screen().find("DRAWN\n>\n"), std::string::npos);

    t.type_line("(mode 3)");
    ASSERT_TRUE(t.wait_for_text("(80 24 -1 -1)\n>"));
    std::string text = t.screen();
    EXPECT_EQ(text.find(HalfBlock), std::string::npos);
    EXPECT_NE(text.find("KORVA version 2.1g\n> (mode 19)\n(80 24 319 199)\n> (progn (color 40)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("DRAWN\n> (mode 3)\n(80 24 -1 -1)\n>\n"), std::string::npos) << text;
    t.type_key("C-z");
    ASSERT_TRUE(t.ended());
    EXPECT_TRUE(t.settings_restored());
}

TEST(ScreenTmux, SigtermInAGraphicsModeLeavesTheNormalScreenAndTheTerminalSettings) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxKorva t;
    ASSERT_TRUE(t.wait_for_text(Prompt)) << t.screen();
    t.type_line("(mode 18)");
    ASSERT_TRUE(t.wait_for_text("(80 24 639 479)\n>"));
    pid_t korva = t.korva_pid();
    ASSERT_GT(korva, 0);
    kill(korva, SIGTERM);
    ASSERT_TRUE(t.ended());
    EXPECT_TRUE(t.settings_restored());
    std::string text = t.screen();
    EXPECT_EQ(text.find(HalfBlock), std::string::npos);
    EXPECT_NE(text.find("> (mode 18)"), std::string::npos) << text;
}

}  // namespace
}  // namespace korva
