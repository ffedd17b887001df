// Reading a workspace image into memory and checking all of it, before
// anything of the running heap is touched.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "streams/image_format.h"

namespace korva {

struct ImageRead {
    enum Status { Ready, WrongFormat, Damaged };
    Status status = Damaged;
    const char* message = nullptr;  // what is wrong with a damaged image
    std::shared_ptr<const ImageContents> image;  // when ready
};

// Takes the file's bytes. An image is ready only when every record, every
// reference, every vector and the structures the restored system walks at
// once (the packages, their symbols, closures' parameter lists) are sound
// and the file ends exactly after the vector data.
ImageRead read_image(std::vector<uint8_t> bytes);

}  // namespace korva
