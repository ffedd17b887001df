// Replacing the running heap with a checked workspace image.
#pragma once

#include "streams/image_format.h"

namespace korva {

// Closes the files of the old heap's streams, makes the image's heap the
// running one and releases the old, opens the image's file streams again
// where they were (or leaves them closed), and finds the system's symbols and
// packages again. Nothing may still refer into the old heap: the caller has
// left every native frame that did.
void install_image(ImageContents& image);

}  // namespace korva
