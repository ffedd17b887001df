// A PNG file read back as RGB pixels: how the tests see what was drawn.
#pragma once

#include <png.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace korva::testing {

struct Colour {
    int r, g, b;
    bool operator==(const Colour&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Colour& c) {
    return out << "(" << c.r << " " << c.g << " " << c.b << ")";
}

inline const Colour Black{0, 0, 0}, White{255, 255, 255};

struct Picture {
    int width = 0, height = 0;  // 0 when the file could not be read
    std::vector<png_byte> rgb;  // rows from the top, three bytes a pixel

    // Lisp's coordinates: the origin at the lower left.
    Colour at(int x, int y) const {
        size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return Colour{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    int lit_count() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y) != Black;
        return n;
    }
    bool operator==(const Picture&) const = default;
};

inline Picture read_picture(const std::string& path) {
    Picture p;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb = std::move(rgb);
    return p;
}

}  // namespace korva::testing
