// LOAD: reading and evaluating a source file.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

// True when the file was found and read to its end; false when it could not
// be opened or an error ended the load.
bool load_file(const std::string& name, bool verbose, bool print);
CellRef lisp_load();

}  // namespace korva
