// Where korva finds its Lisp library: beside its own program, in the
// installed tree (../share/korva/lib from bin/) or the build tree (lib/).
#pragma once

#include <string>
#include <vector>

namespace korva {

// The directories to search, in order; they need not exist.
const std::vector<std::string>& library_directories();

}  // namespace korva
