#include "host/palettes.h"

#include <array>

namespace korva {

namespace {

// The video DAC holds 6-bit levels; 63 must become 255.
constexpr uint8_t from_dac(int level) { return static_cast<uint8_t>((level << 2) | (level >> 4)); }
constexpr Rgb dac(int r, int g, int b) { return Rgb{from_dac(r), from_dac(g), from_dac(b)}; }

// The sixteen colours of the text attributes and of the EGA modes.
constexpr std::array<Rgb, 16> Sixteen = {
    dac(0, 0, 0),    dac(0, 0, 42),   dac(0, 42, 0),   dac(0, 42, 42),
    dac(42, 0, 0),   dac(42, 0, 42),  dac(42, 21, 0),  dac(42, 42, 42),
    dac(21, 21, 21), dac(21, 21, 63), dac(21, 63, 21), dac(21, 63, 63),
    dac(63, 21, 21), dac(63, 21, 63), dac(63, 63, 21), dac(63, 63, 63),
};

constexpr std::array<Rgb, 2> Two = {dac(0, 0, 0), dac(63, 63, 63)};

// CGA palette 1 in its bright form, as a VGA BIOS sets modes 4 and 5.
constexpr std::array<Rgb, 4> Four = {dac(0, 0, 0), dac(21, 63, 63), dac(63, 21, 63), dac(63, 63, 63)};

// The VGA BIOS's 256-colour table: the sixteen colours, a grey ramp, then a
// wheel of 24 hues at three saturations for each of three intensities, and
// eight blacks.
std::array<Rgb, 256> make_vga_default() {
    std::array<Rgb, 256> p{};
    for (int i = 0; i < 16; ++i) p[i] = Sixteen[i];
    constexpr int Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) p[16 + i] = dac(Greys[i], Greys[i], Greys[i]);
    // Five levels from the lowest to the highest, per intensity and saturation.
    constexpr int Levels[3][3][5] = {
        {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
        {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
        {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}},
    };
    // The wheel as level indices: blue, magenta, red, yellow, green, cyan and back.
    constexpr int Wheel[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    int index = 32;
    for (const auto& intensity : Levels)
        for (const auto& level : intensity)
            for (const auto& hue : Wheel) p[index++] = dac(level[hue[0]], level[hue[1]], level[hue[2]]);
    return p;  // 248-255 stay black
}

const std::array<Rgb, 256> VgaDefault = make_vga_default();

}  // namespace

Palette palette_of(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::TwoColour: return {Two.data(), 2};
        case PaletteKind::FourColour: return {Four.data(), 4};
        case PaletteKind::SixteenColour: return {Sixteen.data(), 16};
        case PaletteKind::VgaDefault: break;
    }
    return {VgaDefault.data(), 256};
}

}  // namespace korva
