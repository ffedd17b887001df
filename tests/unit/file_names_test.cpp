// File names, opening in slots, the search path and file-name arguments.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "host/file_names.h"
#include "host/file_open.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "stream_test_support.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {
namespace {

using testing::call_with_args;
using testing::error_message_of;
using testing::StreamTest;

// Failure becomes the "<fails>" sentinel, so failing cases sit in the same table as results.
std::string expanded(const std::string& name) {
    std::string out;
    return full_path(name, out) ? out : "<fails>";
}

TEST_F(StreamTest, FullPathResolvesAgainstTheCurrentDirectory) {
    std::filesystem::create_directories("lisp/src");
    std::filesystem::current_path("lisp");
    // Changing into lisp from the scratch directory makes scratch + "/lisp" the current directory.
    const std::string here = scratch + "/lisp";
    const std::string long_name(80, 'n');
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"src/foo.lsp", here + "/src/foo.lsp"},
        {"src\\foo.lsp", here + "/src/foo.lsp"},
        {"..\\foo.lsp", scratch + "/foo.lsp"},
        {"./Foo.LSP", here + "/Foo.LSP"},
        {"src/./../a/../B", here + "/B"},
        {"/D/DATA/X", "/D/DATA/X"},
        {"\\data\\..\\x", "/x"},
        {long_name, here + "/" + long_name},
        {"/..", "<fails>"},
        {"", "<fails>"},
    };
    // Backslashes count as separators, "." and ".." are resolved, case is kept, absolute names
    // stay put, and climbing above the root or an empty name fails.
    for (const Case& c : cases) EXPECT_EQ(expanded(c.name), c.expected) << c.name;
    std::filesystem::current_path("/");
    // From the root, going above it fails, while a plain name resolves under "/".
    EXPECT_EQ(expanded("../../foo"), "<fails>");
    EXPECT_EQ(expanded("foo"), "/foo");
}

TEST_F(StreamTest, ExtensionTest) {
    struct Case {
        const char* name;
        bool no_extension;
    } cases[] = {{"a.lsp", false}, {"a.", false}, {"a", true}, {"a.l-p", true}, {"dir.x/foo", true},
                 {"dir.x\\foo", true}, {"", true}, {"x.W2", false}};
    // Only the part after the last separator of either kind counts, so "dir.x/foo" has no
    // extension; "a." counts as having one, but "a.l-p" does not.
    for (const Case& c : cases) EXPECT_EQ(has_no_extension(c.name), c.no_extension) << c.name;
}

TEST_F(StreamTest, BackupNames) {
    struct Case {
        const char* name;
        const char* backup;
    } cases[] = {{"foo.lsp", "foo.bak"}, {"dir.x\\foo", "dir.x\\foo.bak"}, {"dir.x/foo", "dir.x/foo.bak"},
                 {"foo", "foo.bak"}, {"a.b.c", "a.b.bak"}};
    // The last extension is replaced by .bak, or .bak is added when there is none; a dot in a
    // directory part is left alone, and "a.b.c" gives "a.b.bak".
    for (const Case& c : cases) EXPECT_EQ(backup_name(c.name), c.backup) << c.name;
}

TEST_F(StreamTest, MakeBackupRenamesAndReplacesAnOldBackup) {
    write_file("foo.lsp", "new");
    write_file("foo.bak", "old");
    // The file is renamed to its backup name, replacing the older foo.bak, so the backup now holds
    // "new".
    EXPECT_TRUE(make_backup("foo.lsp"));
    EXPECT_FALSE(std::filesystem::exists("foo.lsp"));
    EXPECT_EQ(read_file("foo.bak"), "new");
    std::filesystem::create_directory("d");
    write_file("d/x", "data");
    // The backslash is taken as a separator, so the backup lands at d/x.bak.
    EXPECT_TRUE(make_backup("d\\x"));
    EXPECT_EQ(read_file("d/x.bak"), "data");
    // A missing file gives false and nothing is renamed.
    EXPECT_FALSE(make_backup("missing.lsp"));
}

TEST_F(StreamTest, OpeningRecordsTheFullPathAndTakesTheLowestSlot) {
    write_file("a.txt", "a");
    std::filesystem::create_directory("sub");
    write_file("sub/b.txt", "b");
    int a = open_in_slot("a.txt", "r");
    int b = open_binary_in_slot("sub\\b.txt", "r");
    // Slots below 3 are not handed out here, so the first two opens get 3 and 4.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(slot_name(a), scratch + "/a.txt");
    EXPECT_EQ(slot_name(b), scratch + "/sub/b.txt");
    EXPECT_TRUE(open_files[a].text);
    EXPECT_FALSE(open_files[b].text);
    EXPECT_EQ(open_in_slot("missing.txt", "r"), -1);
    EXPECT_FALSE(slot_in_use(5));
    close_slot(a);
    // After close_slot the lowest free slot is reused.
    EXPECT_EQ(open_in_slot("a.txt", "r"), 3);
}

TEST_F(StreamTest, EleventhFileRunsACollectionFirst) {
    write_file("f", "");
    Protected kept(NIL);
    // Nine streams stay reachable through kept.
    for (int i = 0; i < 9; ++i) kept = make_cons(new_file_stream(open_in_slot("f", "r"), Readable), kept);
    // The tenth stream is garbage: the eleventh open reclaims its slot.
    int garbage_slot = open_in_slot("f", "r");
    new_file_stream(garbage_slot, Readable);
    // When the open finds no free slot, it collects; the unreachable tenth stream has its file
    // closed, and its slot number comes back.
    EXPECT_EQ(open_in_slot("f", "r"), garbage_slot);
    // This time every open stream is reachable, so the collection frees no slot.
    EXPECT_EQ(error_message_of([] { open_in_slot("f", "r"); }), "error: too many open files");
}

TEST_F(StreamTest, SearchPathTriesEachEntryThenTheNameAsGiven) {
    std::filesystem::create_directories("lib");
    std::filesystem::create_directories("lisp");
    write_file("lisp/init.lsp", "from lisp");
    write_file("init.lsp", "here");
    write_file("lib/only.lsp", "lib");
    setenv("KORVAPATH", (scratch + "/lib;" + scratch + "/lisp/").c_str(), 1);
    // Entries split at ';' and a trailing slash is accepted; lib has no init.lsp, so the lisp
    // entry is found before the file in the current directory.
    EXPECT_EQ(slot_name(open_on_path("init.lsp", true)), scratch + "/lisp/init.lsp");
    EXPECT_EQ(slot_name(open_on_path("only.lsp", false)), scratch + "/lib/only.lsp");
    // A name found in no entry, nor as given, gives -1.
    EXPECT_EQ(open_on_path("none.lsp", true), -1);
    // A space separates entries too; an empty entry tries the bare name.
    setenv("KORVAPATH", (scratch + "/lib  " + scratch + "/lisp").c_str(), 1);
    // Two spaces leave an empty entry between lib and lisp, and that empty entry finds the bare
    // name in the current directory first.
    EXPECT_EQ(slot_name(open_on_path("init.lsp", true)), scratch + "/init.lsp");
    // Both kinds of separator: opened as given, not searched.
    setenv("KORVAPATH", (scratch + "/lisp").c_str(), 1);
    std::filesystem::create_directories("x/y");
    write_file("x/y/init.lsp", "xy");
    EXPECT_EQ(slot_name(open_on_path("x/y\\init.lsp", true)), scratch + "/x/y/init.lsp");
    unsetenv("KORVAPATH");
    // With KORVAPATH unset, only the name as given is tried.
    EXPECT_EQ(slot_name(open_on_path("init.lsp", true)), scratch + "/init.lsp");
}

// Takes exactly one file-name argument, so any extra argument is an error.
CellRef fetch_filename() {
    CellRef name = next_filename_arg();
    check_no_more_args();
    return name;
}

std::string text_of(CellRef s) { return std::string(string_text(s), string_length(s)); }

// Global, so the captureless lambdas can reach it; the guard keeps it reachable while the test
// runs.
CellRef argument = NIL;

TEST_F(StreamTest, FileNameArguments) {
    ProtectGuard keep(argument);
    write_file("a.txt", "a");
    Protected name(make_string_from_text("a.txt"));
    // A string argument comes back as the very same cell.
    EXPECT_EQ(call_with_args(fetch_filename, {name}), name);
    Protected symbol(new_symbol("INIT"));
    EXPECT_EQ(text_of(call_with_args(fetch_filename, {symbol})), "INIT");
    Protected stream(new_file_stream(open_in_slot("a.txt", "r"), Readable));
    // A stream yields the full path recorded when its slot was opened, and a symbol yields its
    // name.
    EXPECT_EQ(text_of(call_with_args(fetch_filename, {stream})), scratch + "/a.txt");
    // Streams on slots 0, 1, 2 and -1 are each rejected as file-name arguments.
    for (int slot : {0, 1, 2, -1}) {
        argument = new_file_stream(slot, Readable);
        EXPECT_EQ(error_message_of([] { call_with_args(fetch_filename, {argument}); }).rfind("error: bad argument type - ", 0), 0u)
            << slot;
    }
    EXPECT_EQ(error_message_of([] { call_with_args(fetch_filename, {make_integer(7)}); }), "error: bad argument type - 7");
    // One character over MaxFileNameLength is enough to be refused.
    argument = make_string_from_text(std::string(MaxFileNameLength + 1, 'x'));
    EXPECT_EQ(error_message_of([] { call_with_args(fetch_filename, {argument}); }).rfind("error: file name too long - \"xxx", 0), 0u);
}

}  // namespace
}  // namespace korva
