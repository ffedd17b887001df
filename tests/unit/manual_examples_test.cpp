// Every example session of the user manual, typed into korva on a terminal,
// shows exactly what the manual shows. Each session runs in a fresh empty
// directory, which the manual writes as /home/ann; the numbers in printed
// forms such as #<Closure: #1f44> differ from run to run and are not
// compared. Every picture NAME.png the manual shows is what its program
// NAME.lsp draws.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>

#include "manual_text.h"
#include "png_picture.h"
#include "pty_session.h"

namespace korva {
namespace {

using testing::ManualSession;
using testing::PtySession;

const std::string ManualDirectory = "/home/ann";

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

std::string without_addresses(const std::string& text) {
    static const std::regex address(": #[0-9a-f]+>");
    return std::regex_replace(text, address, ": #...>");
}

// Reads the terminal until its output satisfies `done`.
template <typename Done>
bool wait_until(PtySession& k, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing::PtyTimeoutMs);
    while (!done(k.since_mark())) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        k.wait_for("\x01", 20);  // reads what arrives for a moment
    }
    return true;
}

// Restores the working directory when the session has started.
class Directory {
public:
    explicit Directory(const ManualSession& session) {
        char pattern[] = "/tmp/korva-manual-XXXXXX";
        path_ = mkdtemp(pattern);
        for (const auto& [name, text] : session.files) std::ofstream(path_ + "/" + name) << text;
        char* here = getcwd(nullptr, 0);
        previous_ = here;
        free(here);
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~Directory() {
        if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
        std::string command = "rm -rf " + path_;
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << path_;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_, previous_;
};

// Types the session's inputs at their prompts; returns what the terminal
// showed after the banner, up to the prompt after the last input.
std::string run_session(const ManualSession& session, std::string& failure) {
    Directory directory(session);
    // No search path: files are looked for in the session's directory.
    PtySession k(KORVA_BINARY, {"-w"}, testing::Launch{"", "", {"KORVAPATH="}}, "KORVA version 2.1g\r\n");
    if (!k.started()) {
        failure = "korva did not start";
        return "";
    }
    static const std::regex any_prompt("\n([A-Z][-A-Z0-9]*( [0-9]+)?|[0-9]+)?> $");
    for (const auto& input : testing::dialogue_inputs(session.dialogue)) {
        if (!wait_until(k, [&](const std::string& out) { return ends_with(out, "\n" + input.prompt); })) {
            failure = "no prompt \"" + input.prompt + "\" before " + input.lines.front();
            break;
        }
        for (const auto& line : input.lines) {
            size_t before = k.since_mark().size();
            k.send(line + "\r");
            if (!wait_until(k, [&](const std::string& out) { return out.find("\r\n", before) != std::string::npos; })) {
                failure = "no echo of " + line;
                break;
            }
        }
    }
    if (failure.empty() &&
        !wait_until(k, [&](const std::string& out) { return std::regex_search(out, any_prompt); }))
        failure = "no prompt after the last input";
    std::string shown = replace_all(k.since_mark(), "\r", "");
    shown = shown.substr(shown.find('\n') + 1);      // after the banner
    shown = shown.substr(0, shown.rfind('\n') + 1);  // before the last prompt
    return replace_all(shown, directory.path(), ManualDirectory);
}

// The directory of the manual, where its pictures are.
std::string manual_directory() {
    std::string file = MANUAL_FILE;
    return file.substr(0, file.rfind('/') + 1);
}

TEST(ManualPictures, EachIsWhatItsProgramDraws) {
    auto lines = testing::manual_lines();
    auto files = testing::manual_files(lines);
    auto pictures = testing::manual_pictures(lines);
    ASSERT_FALSE(pictures.empty());
    for (const auto& picture : pictures) {
        std::string program = picture.substr(0, picture.size() - 4) + ".lsp";
        auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == program; });
        if (file == files.end()) {
            ADD_FAILURE() << picture << " has no program " << program << " in the manual";
            continue;
        }
        Directory directory(ManualSession{0, {*file}, ""});
        std::string command = "KORVA_SCREEN_PNG=drawn.png " KORVA_BINARY " -w " + program + " < /dev/null > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << program;
        testing::Picture drawn = testing::read_picture(directory.path() + "/drawn.png");
        testing::Picture shown = testing::read_picture(manual_directory() + picture);
        ASSERT_GT(shown.width, 0) << "cannot read " << picture;
        ASSERT_EQ(drawn.width, shown.width) << program;
        ASSERT_EQ(drawn.height, shown.height) << program;
        EXPECT_TRUE(drawn.rgb == shown.rgb) << program << " draws another picture than " << picture;
    }
}

class ManualExample : public ::testing::TestWithParam<ManualSession> {};

TEST_P(ManualExample, ShowsWhatKorvaPrints) {
    const ManualSession& session = GetParam();
    std::string failure;
    std::string shown = run_session(session, failure);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(without_addresses(shown), without_addresses(session.dialogue));
}

// One test per session, named by the line of the manual where it starts.
INSTANTIATE_TEST_SUITE_P(Manual, ManualExample, ::testing::ValuesIn(testing::manual_sessions(testing::manual_lines())),
                         [](const ::testing::TestParamInfo<ManualSession>& info) {
                             return "Line" + std::to_string(info.param.line);
                         });

}  // namespace
}  // namespace korva
