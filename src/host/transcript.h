// The transcript (DRIBBLE): console output and input lines copied to a file.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

// Closes any open transcript, then creates the file (overwriting it).
bool open_transcript(const std::string& name);
void close_transcript();
CellRef lisp_dribble();

}  // namespace korva
