// The colours each PC video mode showed after it was set: pixel values index
// these tables.
#pragma once

#include <cstdint>

namespace korva {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Palette {
    const Rgb* colours = nullptr;
    int size = 0;
};

enum class PaletteKind { TwoColour, FourColour, SixteenColour, VgaDefault };

Palette palette_of(PaletteKind kind);

}  // namespace korva
