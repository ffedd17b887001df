// Writing the running heap as a workspace image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva {

// The image of the heap as it is now (the caller collects first, so that
// only live cells are written).
std::vector<uint8_t> image_of_heap();

// Collects, then writes the image under the host file name. The file appears
// only when complete: it is written under a temporary name in the same
// directory and renamed into place. False when it could not be written.
bool save_image(const std::string& name);

}  // namespace korva
