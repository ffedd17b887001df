// The structures of an image that the restored system walks without checks of
// its own: the package list with each package's names, tables and lists, the
// symbols of KORVA it finds by name (*PACKAGE*, CLASS, OBJECT), and the
// parameter lists and environments of closures. Lisp code cannot build
// these, so anything odd in them means a damaged file.
#pragma once

#include <vector>

#include "heap/cell.h"

namespace korva {

// Checks the running heap, into which an image has just been read (beside
// the heap of the running system), given its package list and every package
// and closure in it; its cells and references are known to be sound one by
// one. Null when sound, else the message for the damaged image.
const char* check_image_structure(CellRef package_list, const std::vector<CellRef>& packages,
                                  const std::vector<CellRef>& closures);

}  // namespace korva
