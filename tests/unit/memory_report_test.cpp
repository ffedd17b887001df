// ROOM, GC and *GC-FLAG* seen from Lisp: the report's numbers change from run
// to run, so the checks look at the shape of its lines and at how the
// numbers move.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace korva {
namespace {

struct KorvaRun {
    std::string out, err;
};

std::string file_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs korva on the input without the collector's stress mode, so that the
// collections counted are those the input asks for.
KorvaRun run_korva(const std::string& input) {
    char dir_template[] = "/tmp/korva-memXXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::ofstream(dir + "/in.lsp") << input;
    std::string command = "cd " + dir + " && env -u KORVA_GC_STRESS " KORVA_BINARY " < in.lsp > out.txt 2> err.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    KorvaRun run{file_text(dir + "/out.txt"), file_text(dir + "/err.txt")};
    std::system(("rm -rf " + dir).c_str());
    return run;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

// Digits become spaces: what is left shows the labels and the field widths.
std::string shape_of(std::string line) {
    for (char& c : line)
        if (c >= '0' && c <= '9') c = ' ';
    return line;
}

long field(const std::string& line, const std::string& label) {
    size_t at = line.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in " << line;
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + label.size(), nullptr, 10);
}

const std::vector<std::string> RoomShape = {
    "Nodes:       " + std::string(7, ' ') + "  Free nodes:  " + std::string(7, ' ') + "  Segments:  " + std::string(4, ' '),
    "Vector nodes:" + std::string(7, ' ') + "  Vector free: " + std::string(7, ' ') + "  Vector segs:" + std::string(3, ' '),
    "Allocate:    " + std::string(7, ' ') + "  Vec Allocate:" + std::string(7, ' ') + "  Total:  " + std::string(7, ' '),
    "Collections: " + std::string(7, ' ') + "  Time (sec):   " + std::string(6, ' '),
};

TEST(MemoryReport, RoomPrintsFourLinesOfFixedShape) {
    KorvaRun run = run_korva("(room)\n(room 'ignored)\n");
    std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 10u) << run.out;
    for (int report = 0; report < 2; ++report) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shape_of(lines[report * 5 + i]), RoomShape[i]) << lines[report * 5 + i];
        EXPECT_EQ(lines[report * 5 + 4], "NIL");
    }
    EXPECT_EQ(run.err, "KORVA version 2.1g\n");
}

TEST(MemoryReport, RoomFollowsGcExpandAndAlloc) {
    KorvaRun run = run_korva("(room)\n(gc)\n(room)\n(alloc 3000 2000)\n(expand 2)\n(room)\n");
    std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 18u) << run.out;
    const std::string* first = &lines[0];
    const std::string* after_gc = &lines[6];
    const std::string* after_expand = &lines[13];
    EXPECT_EQ(field(after_gc[3], "Collections:"), field(first[3], "Collections:") + 1);
    EXPECT_EQ(lines[5], "NIL");    // GC
    EXPECT_EQ(lines[11], "2000");  // the previous cells per segment
    EXPECT_EQ(lines[12], "2");     // segments added
    EXPECT_EQ(field(after_expand[0], "Segments:"), field(after_gc[0], "Segments:") + 2);
    EXPECT_EQ(field(after_expand[0], "Nodes:"), field(after_gc[0], "Nodes:") + 6000);
    EXPECT_EQ(field(after_expand[2], "Allocate:"), 3000);
    EXPECT_EQ(field(after_expand[2], "Vec Allocate:"), 2000);
    EXPECT_GT(field(after_expand[2], "Total:"), field(after_gc[2], "Total:"));
    long nodes = field(first[0], "Nodes:"), free_nodes = field(first[0], "Free nodes:");
    EXPECT_GT(nodes, free_nodes);
}

TEST(MemoryReport, GcFlagReportsEachCollectionOnTheDebugOutput) {
    KorvaRun run = run_korva("(setq *gc-flag* t)\n(gc)\n(princ 'x *debug-io*)\n(gc)\n(setq *gc-flag* nil)\n(gc)\n");
    std::vector<std::string> lines = lines_of(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    std::regex report(R"(\[ gc: total (\d+), (\d+) free \])");
    std::smatch numbers;
    ASSERT_TRUE(std::regex_match(lines[1], numbers, report)) << lines[1];
    EXPECT_GT(std::stol(numbers[1]), std::stol(numbers[2]));
    // A fresh line is started before the report when the column is not 0.
    EXPECT_EQ(lines[2], "X");
    EXPECT_TRUE(std::regex_match(lines[3], report)) << lines[3];
    EXPECT_EQ(run.out, "T\nNIL\nX\nNIL\nNIL\nNIL\n");
}

}  // namespace
}  // namespace korva
