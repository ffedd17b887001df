// String streams: an UNNAMED-STREAM is one queue of characters, written at
// its tail and read from its head, whichever function made it.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

// Reads every character out of a string stream, leaving it empty.
std::string take_queue_text(CellRef stream);
// GET-OUTPUT-STREAM-STRING: a new string of every character of a string
// stream, which is left empty; "too long to process" past the longest.
CellRef take_queue_string(CellRef stream);
// Characters after the last newline queued in a string stream.
int queue_column(CellRef stream);

}  // namespace korva
