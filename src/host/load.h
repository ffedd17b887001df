// LOAD: reading and evaluating a source file.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

// True when the file was found and read to its end; false when it could not
// be opened or an error ended the load.
bool load_file(const std::string& name, bool verbose, bool print);

enum class LoadOutcome { Loaded, NotFound, ErrorTrapped };
// Loads a script named exactly (no ".lsp", no search) without the loading
// message.
LoadOutcome load_script(const std::string& name, bool print);
CellRef lisp_load();

}  // namespace korva
