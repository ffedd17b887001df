// The structures of an image that the restored system walks without checks of
// its own: the package list with each package's names, tables and lists, the
// symbols of KORVA it finds by name (*PACKAGE*, CLASS, OBJECT), and the
// parameter lists and environments of closures. Lisp code cannot build
// these, so anything odd in them means a damaged file.
#pragma once

#include "streams/image_format.h"

namespace korva {

// Null when sound, else the message for the damaged image. The cells are
// already known to be sound one by one.
const char* check_image_structure(const ImageContents& image);

}  // namespace korva
