// What the host layer does with files that are not plain files, names no
// file can have, backups that must not lose data, deletions, and writes the
// host refuses.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/file_names.h"
#include "host/file_open.h"
#include "stream_test_support.h"
#include "streams/open_files.h"

namespace korva {
namespace {

using testing::StreamTest;

TEST_F(StreamTest, BackupLeavesDevicesAndFifosWhereTheyAre) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_TRUE(make_backup("pipe"));
    EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
    EXPECT_FALSE(std::filesystem::exists("pipe.bak"));
}

TEST_F(StreamTest, BackupNeverReplacesTheOnlyCopy) {
    // "notes.bak" is its own backup name.
    write_file("notes.bak", "only copy");
    EXPECT_FALSE(make_backup("notes.bak"));
    EXPECT_EQ(read_file("notes.bak"), "only copy");
    // A hard link under the backup name is the same file.
    write_file("same.txt", "shared");
    ASSERT_EQ(link("same.txt", "same.bak"), 0);
    EXPECT_FALSE(make_backup("same.txt"));
    EXPECT_EQ(read_file("same.txt"), "shared");
    // A rename that fails keeps the older backup and the file.
    write_file("data.txt", "new");
    std::filesystem::create_directory("data.bak");
    write_file("data.bak/inside", "old backup");
    EXPECT_FALSE(make_backup("data.txt"));
    EXPECT_EQ(read_file("data.txt"), "new");
    EXPECT_EQ(read_file("data.bak/inside"), "old backup");
}

TEST_F(StreamTest, DeletingAFile) {
    write_file("a", "x");
    write_file("gone", "x");
    EXPECT_TRUE(delete_file("gone"));
    EXPECT_FALSE(std::filesystem::exists("gone"));
    EXPECT_TRUE(delete_file("gone"));
    EXPECT_TRUE(delete_file("no-dir/file"));
    EXPECT_TRUE(delete_file(std::string("a\0b", 3)));  // names nothing, and is not "a"
    EXPECT_TRUE(std::filesystem::exists("a"));
    std::filesystem::create_directory("dir");
    EXPECT_FALSE(delete_file("dir"));
    EXPECT_TRUE(std::filesystem::exists("dir"));
}

TEST_F(StreamTest, OpeningWhatIsNoPlainFile) {
    write_file("a", "x");
    std::filesystem::create_directory("dir");
    EXPECT_EQ(open_in_slot("dir", "r"), -1);
    EXPECT_EQ(open_in_slot("dir", "r+"), -1);
    EXPECT_EQ(open_in_slot(std::string("a\0b", 3), "r"), -1);
    EXPECT_EQ(open_in_slot(std::string("a\0b", 3), "w"), -1);
    EXPECT_EQ(read_file("a"), "x");
    std::string path;
    EXPECT_FALSE(full_path(std::string("a\0b", 3), path));
    // A FIFO: reading without a writer is the end of the file at once,
    // writing without a reader is refused, neither waits.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_EQ(open_in_slot("pipe", "w"), -1);
    int reader = open_in_slot("pipe", "r");
    ASSERT_GE(reader, FirstFileSlot);
    EXPECT_EQ(std::fgetc(slot_handle(reader)), EOF);
    int writer = open_in_slot("pipe", "w");
    ASSERT_GE(writer, FirstFileSlot);
    std::fputs("late", slot_handle(writer));
    EXPECT_TRUE(close_slot(writer));
    std::clearerr(slot_handle(reader));
    EXPECT_EQ(std::fgetc(slot_handle(reader)), 'l');
}

TEST_F(StreamTest, ClosingReportsBytesTheHostRefused) {
    int full = open_in_slot("/dev/full", "w");
    ASSERT_GE(full, FirstFileSlot);
    std::fputs("lost", slot_handle(full));
    EXPECT_FALSE(close_slot(full));
    EXPECT_FALSE(slot_in_use(full));
    int null = open_in_slot("/dev/null", "w");
    std::fputs("discarded", slot_handle(null));
    EXPECT_TRUE(close_slot(null));
}

// A disk without free inodes: the backup rename works, creating the new file
// does not. The old contents must survive under the backup name. Needs a
// mount namespace of its own (unshare), else the test is skipped.
TEST_F(StreamTest, FailedCreateAfterBackupKeepsTheOldContents) {
    std::filesystem::create_directory("disk");
    write_file("in.lsp",
               "(open \"data.txt\" :direction :output)\n"
               "(read-line (open \"data.bak\"))\n"
               "(open \"data.txt\" :direction :probe)\n");
    std::string disk = scratch + "/disk";
    std::string script = "mount -t tmpfs -o size=64k,nr_inodes=2 tmpfs " + disk + " || exit 99; cd " + disk +
                         " && echo 'precious data' > data.txt && " KORVA_BINARY " < " + scratch +
                         "/in.lsp > " + scratch + "/out.txt 2> " + scratch + "/err.txt";
    std::string command = "unshare -rm sh -c \"" + script + "\" 2>/dev/null";
    int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(read_file("out.txt"), "\"precious data\"\nNIL\n");
    EXPECT_EQ(read_file("err.txt"), "KORVA version 2.1g\nerror: couldn't create file - \"data.txt\"\n");
}

}  // namespace
}  // namespace korva
