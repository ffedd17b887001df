// Replacing the running heap with a checked workspace image.
#pragma once

#include "streams/image_format.h"

namespace korva {

// Closes the files of the old heap's streams, rebuilds the heap from the
// image (cells by their numbers, vectors, file streams reopened where they
// were, or closed), collects, and finds the system's symbols and packages
// again. Nothing may still refer into the old heap: the caller has left every
// native frame that did. Running out of memory on the way is fatal.
void install_image(const ImageContents& image);

}  // namespace korva
