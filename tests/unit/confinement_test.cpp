// Confinement keeps fuzzed and swept Lisp code inside one directory: names
// that resolve outside it are refused by every host file operation, and the
// built-ins that leave the program or run commands signal errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/eval.h"
#include "core/initial_system.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "host/confinement.h"
#include "host/file_names.h"
#include "host/file_open.h"
#include "reader/outside.h"
#include "reader/reader.h"
#include "streams/open_files.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;

// Each test starts from a freshly built initial system with no open files, then runs with the
// working directory set to the "jail" directory inside a new temporary directory and confinement
// rooted there; the temporary directory also holds outside.txt, the file the tests must never
// change.
class ConfinementTest : public testing::HeapTest {
protected:
    // previous is the working directory that TearDown restores, base is the mkdtemp directory that
    // TearDown removes whole, and inside is its "jail" subdirectory and the confinement root.
    std::filesystem::path previous, base, inside;

    void SetUp() override {
        HeapTest::SetUp();
        build_initial_system();
        reset_open_files();
        previous = std::filesystem::current_path();
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/korva-confined-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        inside = base / "jail";
        std::filesystem::create_directories(inside / "sub");
        // The four bytes written here are what the file-size check after the symlink save expects
        // to find unchanged.
        std::ofstream(base / "outside.txt") << "keep";
        // Entering the directory before confining to it makes relative names such as "file.txt"
        // resolve inside the root.
        std::filesystem::current_path(inside);
        confine_to_directory(inside.string());
    }
    void TearDown() override {
        // Confinement is ended first so that restoring the directory and removing base, and any
        // later test, is not refused.
        end_confinement();
        reset_open_files();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(base);
    }
    // Puts the text into an unnamed stream one character at a time, reads one expression from it
    // and evaluates it; the stream and the form are held in Protected while reading and
    // evaluating.
    static CellRef eval_text(const std::string& text) {
        Protected stream(new_unnamed_stream()), form;
        for (unsigned char c : text) outside::put_char(stream, c);
        EXPECT_TRUE(read_expression(stream, &form.value));
        return eval_form(form);
    }
};

TEST_F(ConfinementTest, OnlyNamesInsideTheDirectoryAreAllowed) {
    std::string root = inside.string();
    struct Case {
        std::string name;
        bool allowed;
    };
    // Backslashes count as separators, a ".." that stays inside is allowed, and the root itself,
    // ".", the empty name and a sibling that only shares the root's prefix are all refused.
    const Case cases[] = {
        {"file.txt", true},          {"sub/file.txt", true},        {"sub\\file.txt", true},
        {root + "/file.txt", true},  {"sub/../file.txt", true},     {"../outside.txt", false},
        {"sub/../../outside.txt", false}, {"sub\\..\\..\\outside.txt", false}, {"/etc/passwd", false},
        {root, false},               {root + "-sibling/x", false},  {"", false},
        {".", false},
    };
    for (const Case& c : cases) EXPECT_EQ(path_allowed(c.name), c.allowed) << c.name;
    end_confinement();
    EXPECT_TRUE(path_allowed("../outside.txt"));
}

TEST_F(ConfinementTest, HostFileOperationsRefuseNamesOutside) {
    // A refused open returns -1 for both reading and writing, and the write must not have created
    // the file.
    EXPECT_EQ(open_in_slot("../outside.txt", "r"), -1);
    EXPECT_EQ(open_in_slot("../new.txt", "w"), -1);
    EXPECT_FALSE(std::filesystem::exists(base / "new.txt"));
    EXPECT_FALSE(delete_file("../outside.txt"));
    EXPECT_FALSE(make_backup("../outside.txt"));
    EXPECT_TRUE(std::filesystem::exists(base / "outside.txt"));
    int slot = open_in_slot("inside.txt", "w");
    EXPECT_GE(slot, 0);
    close_slot(slot);
    EXPECT_TRUE(delete_file("inside.txt"));
}

TEST_F(ConfinementTest, LispCodeCannotReachOutsideOrLeave) {
    // Refusals reach Lisp code as the ordinary file errors, not as a confinement message.
    EXPECT_EQ(error_message_of([] { eval_text("(open \"../outside.txt\")"); }),
              "error: file does not exist - \"../outside.txt\"");
    EXPECT_EQ(error_message_of([] { eval_text("(open \"../made.txt\" :direction :output)"); }),
              "error: couldn't create file - \"../made.txt\"");
    EXPECT_FALSE(std::filesystem::exists(base / "made.txt"));
    EXPECT_EQ(error_message_of([] { eval_text("(delete-file \"../outside.txt\")"); }),
              "error: cannot delete file - \"../outside.txt\"");
    EXPECT_TRUE(std::filesystem::exists(base / "outside.txt"));
    // Leaving the program, running a command, dribbling with or without a name, and restoring an
    // image all signal the same error, and the command is never run.
    for (const char* form : {"(exit)", "(system \"touch ../ran\")", "(dribble \"log.txt\")", "(dribble)",
                             "(restore \"image\")"})
        EXPECT_EQ(error_message_of([&] { eval_text(form); }), "error: refused while confined") << form;
    EXPECT_FALSE(std::filesystem::exists(base / "ran"));
}

TEST_F(ConfinementTest, WorkspaceImagesAreSavedOnlyInside) {
    // A refused save returns NIL rather than signalling, whether the name leaves directly or
    // through "..".
    EXPECT_EQ(eval_text("(save \"../escaped\")"), NIL);
    EXPECT_EQ(eval_text("(save \"sub/../../escaped.wks\")"), NIL);
    EXPECT_FALSE(std::filesystem::exists(base / "escaped.wks"));
    // A link inside that points outside must not be written through; the outside file keeps its
    // four bytes.
    std::filesystem::create_symlink(base / "outside.txt", inside / "link.wks");
    EXPECT_EQ(eval_text("(save \"link\")"), NIL);
    EXPECT_EQ(std::filesystem::file_size(base / "outside.txt"), 4u);
    EXPECT_EQ(eval_text("(save \"kept\")"), sym::t);
    EXPECT_TRUE(std::filesystem::exists(inside / "kept.wks"));
    // At the end base holds only the jail and outside.txt, so no save left a file anywhere
    // outside.
    for (const auto& entry : std::filesystem::directory_iterator(base))
        EXPECT_TRUE(entry.path().filename() == "jail" || entry.path().filename() == "outside.txt") << entry.path();
}

}  // namespace
}  // namespace korva
