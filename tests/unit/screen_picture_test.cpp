// What programs draw, read back from the picture file the real korva binary
// writes (KORVA_SCREEN_PNG), without a terminal.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_picture.h"

namespace korva {
namespace {

using testing::Black;
using testing::Colour;
using testing::Picture;
using testing::White;

class ScreenPicture : public ::testing::Test {
protected:
    void SetUp() override {
        char dir_template[] = "/tmp/korva-pictureXXXXXX";
        dir_ = mkdtemp(dir_template);
    }
    void TearDown() override {
        for (const auto& name : entries()) unlink((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }

    // Runs the program and returns its output (standard output and error).
    std::string run(const std::string& program) {
        std::ofstream(dir_ + "/input.lsp") << program;
        std::string command = "cd '" + dir_ + "' && KORVA_SCREEN_PNG='" + png() + "' '" KORVA_BINARY
                              "' -w < input.lsp > output.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(dir_ + "/output.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Picture picture() {
        Picture p = testing::read_picture(png());
        if (p.width == 0) ADD_FAILURE() << "no picture file";
        return p;
    }

    std::vector<std::string> entries() {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    std::string png() const { return dir_ + "/screen.png"; }
    std::string dir_;
};

TEST_F(ScreenPicture, Mode19DiagonalRunsFromTheTopRightToTheBottomLeftPixelByPixel) {
    std::string output = run("(mode 19)\n(move 0 0 319 199)\n");
    EXPECT_NE(output.find("(80 25 319 199)\nT\n"), std::string::npos) << output;
    Picture p = picture();
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    // The longer axis is x: one pixel per column, at the nearest row to the
    // true line (no column of this line falls half-way between two rows).
    for (int x = 0; x < 320; ++x) {
        int expected_y = static_cast<int>(std::lround(x * 199.0 / 319.0));
        for (int y = 0; y < 200; ++y)
            ASSERT_EQ(p.at(x, y), y == expected_y ? White : Black) << "pixel " << x << " " << y;
    }
    // The file was written whole under its name: nothing else is left.
    std::vector<std::string> names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"input.lsp", "output.txt", "screen.png"}));
}

TEST_F(ScreenPicture, ColourKeepsTheLowEightBitsModuloThePaletteOfTheMode) {
    struct Case {
        const char* program;
        Colour expected;
    };
    const Case cases[] = {
        {"(mode 19) (color 260) (move 3 3 3 3)", {0xAA, 0, 0}},
        {"(mode 19) (color -216) (move 3 3 3 3)", {255, 0, 0}},
        {"(mode 19) (color 32) (move 3 3 3 3)", {0, 0, 255}},
        {"(mode 18) (color 20) (move 3 3 3 3)", {0xAA, 0, 0}},
        {"(mode 16) (color 255) (move 3 3 3 3)", White},
        {"(mode 13) (color 9) (move 3 3 3 3)", {0x55, 0x55, 255}},
        {"(mode 4) (color 6) (move 3 3 3 3)", {255, 0x55, 255}},
        {"(mode 5) (color 1) (move 3 3 3 3)", {0x55, 255, 255}},
        {"(mode 6) (color 3) (move 3 3 3 3)", White},
        {"(mode 17) (color 2) (move 3 3 3 3)", Black},
        {"(mode 19) (move 3 3 3 3)", White},  // colour 15 at start-up
        {"(mode 200 0 10 10) (color 44) (move 3 3 3 3)", {255, 255, 0}},
    };
    for (const Case& c : cases) {
        run(c.program);
        EXPECT_EQ(picture().at(3, 3), c.expected) << c.program;
    }
}

TEST_F(ScreenPicture, CurrentPointRulesOfMoveDrawAndTheirRelativeForms) {
    run("(mode 19)\n"
        "(move 10 10) (drawrel 5 0) (moverel 0 5) (drawrel -5 0) (draw 10 30)\n"
        // A refused line still moves the current point.
        "(move 300 100) (drawrel 30 0) (drawrel -20 0) (drawrel -10 0)\n"
        "(move 50 50 60 50 60 60)\n"
        "(moverel 100 0 0 -10 5 0)\n"
        // The pairs before an argument error are drawn.
        "(move 0 190 10 190 20)\n");
    Picture p = picture();
    for (int x = 10; x <= 15; ++x) EXPECT_EQ(p.at(x, 10), White) << x;
    for (int y = 11; y <= 14; ++y) EXPECT_EQ(p.at(15, y), Black) << y;
    for (int x = 10; x <= 15; ++x) EXPECT_EQ(p.at(x, 15), White) << x;
    for (int y = 15; y <= 30; ++y) EXPECT_EQ(p.at(10, y), White) << y;
    for (int x = 300; x <= 310; ++x) EXPECT_EQ(p.at(x, 100), White) << x;
    for (int x = 311; x < 320; ++x) EXPECT_EQ(p.at(x, 100), Black) << x;
    for (int x = 50; x <= 60; ++x) EXPECT_EQ(p.at(x, 50), White) << x;
    for (int y = 50; y <= 60; ++y) EXPECT_EQ(p.at(60, y), White) << y;
    // MOVEREL's first pair moves to (160, 60) without drawing, the rest draw.
    EXPECT_EQ(p.at(160, 55), White);
    EXPECT_EQ(p.at(165, 50), White);
    EXPECT_EQ(p.at(110, 60), Black);
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(p.at(x, 190), White) << x;
    EXPECT_EQ(p.lit_count(), 6 + 6 + 15 + 11 + 11 + 10 + 11 + 5 + 11);
}

TEST_F(ScreenPicture, ClsClearsThePictureOfAGraphicsMode) {
    run("(mode 13) (move 0 0 319 199) (cls) (move 7 8 7 8)");
    Picture p = picture();
    EXPECT_EQ(p.lit_count(), 1);
    EXPECT_EQ(p.at(7, 8), White);
}

TEST_F(ScreenPicture, SizeGivenWithTheModeAndTheLastPictureKeptAfterATextMode) {
    run("(mode 99 0 37 23) (move 0 0 36 22)");
    Picture p = picture();
    EXPECT_EQ(p.width, 37);
    EXPECT_EQ(p.height, 23);
    EXPECT_EQ(p.at(0, 0), White);
    EXPECT_EQ(p.at(36, 22), White);

    // A text mode leaves the last picture in the file, and a refused size
    // changes nothing.
    run("(mode 14) (color 2) (move 0 0 639 0) (mode 19 0 5000 10) (mode 3)");
    p = picture();
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 200);
    EXPECT_EQ(p.lit_count(), 640);
    EXPECT_EQ(p.at(639, 0), (Colour{0, 0xAA, 0}));
}

}  // namespace
}  // namespace korva
