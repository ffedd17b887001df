// Reading a workspace image into a heap beside the running one and checking
// all of it, before anything of the running heap is touched.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "streams/image_format.h"

namespace korva {

struct ImageRead {
    enum Status { Ready, WrongFormat, Damaged };
    Status status = Damaged;
    const char* message = nullptr;  // what is wrong with a damaged image
    std::shared_ptr<ImageContents> image;  // when ready
};

// An image is ready only when every record, every reference, every vector
// and the structures the restored system walks at once (the packages, their
// symbols, closures' parameter lists) are sound and the input ends exactly
// after the vector data.
ImageRead read_image(const std::vector<uint8_t>& bytes);
// The same from an open file, read to its end.
ImageRead read_image_file(int fd);

}  // namespace korva
