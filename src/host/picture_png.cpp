/*
 * Saves the framebuffer as a PNG whose colours come from the frame's palette. write_png hands the
 * pixels and palette to libpng's simplified writer, and save_picture_png writes into a temporary
 * file beside the target and renames it over the target only when writing and closing both
 * succeeded. The temporary file is removed on every failure after it exists.
 */
#include "host/picture_png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korva {

namespace {

// Each pixel is one byte indexing the palette, and the row stride passed is frame.width, so rows
// are packed with no padding.
bool write_png(const Framebuffer& frame, std::FILE* file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(frame.palette.size);
    image.flags = PNG_IMAGE_FLAG_FAST;
    std::vector<png_byte> colours;
    // The colour map is flattened to r, g, b bytes, three per palette entry.
    for (int i = 0; i < frame.palette.size; ++i) {
        const Rgb& c = frame.palette.colours[i];
        colours.insert(colours.end(), {c.r, c.g, c.b});
    }
    int ok = png_image_write_to_stdio(&image, file, 0, frame.pixels.data(), frame.width, colours.data());
    png_image_free(&image);
    return ok != 0;
}

// The permissions a newly created file gets.
mode_t default_file_mode() {
    // umask can only be read by setting it, so it is set to 0 and put straight back; with a mask
    // of 022 the mode is 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool save_picture_png(const Framebuffer& frame, const std::string& path) {
    if (!frame.active() || path.empty()) return false;
    std::string temporary = path + ".XXXXXX";
    // mkstemp replaces the six X characters in place and creates the file with mode 0600; being in
    // the target's directory keeps the rename on one file system.
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // Gives the picture the mode a plainly created file would get instead of mkstemp's 0600.
    fchmod(fd, default_file_mode());
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool written = write_png(frame, file);
    // fclose can still fail writing buffered data, so its result counts too.
    written = (std::fclose(file) == 0) && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace korva
