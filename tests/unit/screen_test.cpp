// The pieces of the screen and graphics: lines in the framebuffer, the mode
// palettes, how the picture is shrunk onto the terminal, the cursor position
// report, and the picture file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/framebuffer.h"
#include "host/palettes.h"
#include "host/picture_display.h"
#include "host/picture_png.h"
#include "host/terminal_cursor.h"
#include "png_picture.h"

namespace korva {
namespace {

using Pixels = std::set<std::pair<int, int>>;  // (x, y), origin lower left

// Framebuffer row 0 is the top of the screen, so each row is flipped to give y measured from the
// bottom; in a 12-row buffer row 0 becomes y 11.
Pixels lit_pixels(const Framebuffer& f) {
    Pixels lit;
    for (int row = 0; row < f.height; ++row)
        for (int column = 0; column < f.width; ++column)
            if (f.at(column, row) != 0) lit.insert({column, f.height - 1 - row});
    return lit;
}

// Each call uses a fresh 16 by 12 buffer, so no earlier line leaks in, and colour 9 only has to be
// nonzero to count as lit.
Pixels line_pixels(int x1, int y1, int x2, int y2) {
    Framebuffer f;
    f.reset(16, 12, palette_of(PaletteKind::SixteenColour));
    f.draw_line(x1, y1, x2, y2, 9);
    return lit_pixels(f);
}

// Expected pixels are compared as sets, so the order a case lists them in only shows the walk from
// (x2, y2) and is not checked.
TEST(FramebufferLines, BresenhamFromTheEndPointTowardsTheCurrentPoint) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    const Case cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {2, 5, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        // The error term starts at 2 short - long = 0 here: a tie steps the
        // shorter axis at once, seen from (x2, y2).
        {0, 0, 2, 1, {{2, 1}, {1, 0}, {0, 0}}},
        {2, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}}},
        {0, 0, 6, 2, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 6, {{2, 6}, {2, 5}, {1, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {10, 2, 1, 5, {{1, 5}, {2, 5}, {3, 4}, {4, 4}, {5, 4}, {6, 3}, {7, 3}, {8, 3}, {9, 2}, {10, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_pixels(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "line from (" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
}

// The grid pairs start and end points across the whole 16 by 12 buffer; for (0,0) to (15,9) the
// longer axis is 15, so exactly 16 pixels must be lit, which rules out both gaps and doubled
// steps.
TEST(FramebufferLines, EveryLineHasOnePixelPerStepOfItsLongerAxisAndBothEnds) {
    for (int x1 = 0; x1 < 16; x1 += 3)
        for (int y1 = 0; y1 < 12; y1 += 2)
            for (int x2 = 0; x2 < 16; x2 += 5)
                for (int y2 = 0; y2 < 12; y2 += 3) {
                    Pixels lit = line_pixels(x1, y1, x2, y2);
                    size_t longer = static_cast<size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
                    EXPECT_EQ(lit.size(), longer + 1);
                    EXPECT_TRUE(lit.count({x1, y1}) && lit.count({x2, y2}));
                }
}

// Resetting changed and unsaved first means the checks below see only what this one line did.
TEST(FramebufferLines, ChangedAreaCoversTheLineInScreenRows) {
    Framebuffer f;
    f.reset(16, 12, palette_of(PaletteKind::SixteenColour));
    f.changed = ScreenArea{};
    f.unsaved = false;
    f.draw_line(2, 1, 7, 4, 3);
    EXPECT_EQ(f.changed.left, 2);
    EXPECT_EQ(f.changed.right, 7);
    // Screen rows count down from the top, so y 4 in a 12-row buffer is row 11 - 4 = 7 and y 1 is
    // row 10.
    EXPECT_EQ(f.changed.top, 11 - 4);
    EXPECT_EQ(f.changed.bottom, 11 - 1);
    EXPECT_TRUE(f.unsaved);
    f.clear();
    EXPECT_TRUE(lit_pixels(f).empty());
    // Clearing marks the full width as changed: right is the last column, 15 for width 16.
    EXPECT_EQ(f.changed.right, 15);
}

// Beyond the checked sizes, the VGA cases also pin the grey ramp at 16 to 31 ending in white and
// the black tail at 248 to 255.
TEST(Palettes, SizesAndTheColoursOfThePc) {
    EXPECT_EQ(palette_of(PaletteKind::TwoColour).size, 2);
    EXPECT_EQ(palette_of(PaletteKind::FourColour).size, 4);
    EXPECT_EQ(palette_of(PaletteKind::SixteenColour).size, 16);
    Palette vga = palette_of(PaletteKind::VgaDefault);
    ASSERT_EQ(vga.size, 256);
    struct Case {
        Palette palette;
        int index;
        Rgb colour;
    };
    const Case cases[] = {
        {palette_of(PaletteKind::TwoColour), 1, {255, 255, 255}},
        {palette_of(PaletteKind::FourColour), 1, {0x55, 255, 255}},
        {palette_of(PaletteKind::FourColour), 2, {255, 0x55, 255}},
        {palette_of(PaletteKind::SixteenColour), 1, {0, 0, 0xAA}},
        {palette_of(PaletteKind::SixteenColour), 6, {0xAA, 0x55, 0}},
        {palette_of(PaletteKind::SixteenColour), 14, {255, 255, 0x55}},
        {vga, 0, {0, 0, 0}},
        {vga, 4, {0xAA, 0, 0}},
        {vga, 15, {255, 255, 255}},
        {vga, 16, {0, 0, 0}},
        {vga, 31, {255, 255, 255}},
        {vga, 32, {0, 0, 255}},
        {vga, 40, {255, 0, 0}},
        {vga, 44, {255, 255, 0}},
        {vga, 48, {0, 255, 0}},
        {vga, 52, {0, 255, 255}},
        {vga, 56, {0x7D, 0x7D, 255}},   // the second saturation starts at level 31
        {vga, 104, {0, 0, 0x71}},       // medium intensity starts at level 28
        {vga, 176, {0, 0, 0x41}},       // low intensity starts at level 16
        {vga, 247, {0x2C, 0x30, 0x41}},
        {vga, 248, {0, 0, 0}},
        {vga, 255, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.palette.colours[c.index], c.colour) << "index " << c.index;
}

// sample_span gives a half-open span [first, end) of source pixels for sample s. When shrinking,
// the spans must tile the size with no gap or overlap; when enlarging, as 100 samples over 37
// pixels, each span only has to be non-empty and in range.
TEST(PictureScaling, SamplesCoverEveryPixelOnceWhenShrinkingAndNeverNothing) {
    for (auto [samples, size] : {std::pair{80, 320}, {40, 200}, {80, 640}, {77, 333}, {100, 37}, {3, 4096}}) {
        int covered = 0, previous_end = 0;
        for (int s = 0; s < samples; ++s) {
            int first, end;
            sample_span(s, samples, size, first, end);
            EXPECT_LT(first, end);
            EXPECT_LE(end, size);
            if (samples <= size) {
                EXPECT_EQ(first, previous_end);
                covered += end - first;
            }
            previous_end = end;
        }
        if (samples <= size) {
            EXPECT_EQ(covered, size);
        }
    }
}

// The column span comes first and the row span second: pixel 1 is column 1 of row 0, which is why
// the one-pixel block (1, 2, 0, 1) gives 7. Background 0 wins only when nothing else is there, and
// two pixels of 200 outvote the single 7.
TEST(PictureScaling, ABlockShowsItsMostFrequentColourOtherThanTheBackground) {
    Framebuffer f;
    f.reset(8, 4, palette_of(PaletteKind::VgaDefault));
    EXPECT_EQ(block_value(f, 0, 8, 0, 4), 0);
    f.pixels[1] = 7;  // one thin pixel survives a block of 32
    EXPECT_EQ(block_value(f, 0, 8, 0, 4), 7);
    f.pixels[9] = 200;
    f.pixels[10] = 200;
    EXPECT_EQ(block_value(f, 0, 8, 0, 4), 200);
    EXPECT_EQ(block_value(f, 0, 1, 0, 1), 0);
    EXPECT_EQ(block_value(f, 1, 2, 0, 1), 7);
}

// Rows left for the picture follow the table: 24 and 25 give 20, 60 gives 52, and 3 or fewer leave
// none. samples is 2 when the second argument is true and 1 when it is false.
TEST(PictureScaling, LayoutKeepsTextLinesBelowThePicture) {
    struct Case {
        TextSize window;
        int picture_rows;
    };
    const Case cases[] = {{{80, 24}, 20}, {{80, 25}, 20}, {{200, 60}, 52}, {{80, 6}, 4}, {{80, 4}, 2}, {{80, 3}, 0}, {{80, 1}, 0}};
    for (const Case& c : cases) {
        PictureLayout l = layout_picture(c.window, true);
        EXPECT_EQ(l.picture_rows, c.picture_rows) << c.window.rows << " rows";
        EXPECT_EQ(l.samples, 2);
    }
    EXPECT_EQ(layout_picture({80, 24}, false).samples, 1);
}

// The report is 1-based row then column and decodes to a 0-based column and row, so "5;10R" gives
// column 9, row 4. start and end are byte offsets, end one past the R; other escape sequences
// before it are skipped. An empty field, a missing R, a colon, too many digits or a missing ESC [
// is refused.
TEST(CursorReport, FoundAmongKeysAndGarbageRefused) {
    struct Case {
        std::string bytes;
        bool found;
        size_t start, end;
        int column, row;
    };
    const Case cases[] = {
        {"\x1b[5;10R", true, 0, 7, 9, 4},
        {"ab\x1b[12;40Rcd", true, 2, 10, 39, 11},
        {"\x1b[A\x1b[1;1R", true, 3, 9, 0, 0},
        {"\x1b[0;0R", true, 0, 6, 0, 0},
        {"\x1b[5;R", false, 0, 0, 0, 0},
        {"\x1b[;5R", false, 0, 0, 0, 0},
        {"\x1b[5;10", false, 0, 0, 0, 0},
        {"\x1b[12345;1R", false, 0, 0, 0, 0},
        {"\x1b[5:10R", false, 0, 0, 0, 0},
        {"5;10R", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CursorReport report;
        ASSERT_EQ(find_cursor_report(c.bytes, report), c.found) << c.bytes.substr(1);
        if (!c.found) continue;
        EXPECT_EQ(report.start, c.start);
        EXPECT_EQ(report.end, c.end);
        EXPECT_EQ(report.position.column, c.column);
        EXPECT_EQ(report.position.row, c.row);
    }
}

// Only . and .. are dropped, so a hidden file left behind by a save would still show up in the
// listing.
std::vector<std::string> directory_entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

TEST(PicturePng, WrittenWholeUnderItsNameWithThePaletteColours) {
    char dir_template[] = "/tmp/korva-pngXXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::string path = dir + "/picture.png";
    Framebuffer f;
    f.reset(5, 3, palette_of(PaletteKind::SixteenColour));
    // Pixels are stored row by row from the top: with width 5, index 14 is row 2, column 4, the
    // bottom right.
    f.pixels[0] = 15;  // top left
    f.pixels[14] = 4;  // bottom right
    ASSERT_TRUE(save_picture_png(f, path));
    // Checking right after the save shows no temporary file is left beside the finished picture.
    EXPECT_EQ(directory_entries(dir), std::vector<std::string>{"picture.png"});

    // The decoded picture counts y from the bottom, so the top-left pixel is read at (0, 2).
    testing::Picture picture = testing::read_picture(path);
    ASSERT_EQ(picture.width, 5);
    ASSERT_EQ(picture.height, 3);
    EXPECT_EQ(picture.at(0, 2), testing::White);  // top left
    EXPECT_EQ(picture.at(1, 2), testing::Black);
    EXPECT_EQ(picture.at(4, 0), (testing::Colour{0xAA, 0, 0}));  // bottom right

    // A second picture replaces the first; a place that cannot be written
    // leaves nothing behind.
    f.reset(2, 2, palette_of(PaletteKind::TwoColour));
    EXPECT_TRUE(save_picture_png(f, path));
    // The parent directory does not exist, so the save fails and the listing below must still show
    // only the first file.
    EXPECT_FALSE(save_picture_png(f, dir + "/missing/picture.png"));
    EXPECT_EQ(directory_entries(dir), std::vector<std::string>{"picture.png"});
    unlink(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
}  // namespace korva
