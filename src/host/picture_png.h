// The picture as a PNG file.
#pragma once

#include <string>

#include "host/framebuffer.h"

namespace korva {

// Writes a palette PNG next to the file and renames it into place, so a
// reader never sees half a picture. False when anything failed.
bool save_picture_png(const Framebuffer& frame, const std::string& path);

}  // namespace korva
