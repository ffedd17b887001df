// The readtable: a 256-slot ARRAY in *READTABLE* giving each character code
// its syntax, with the built-in read macros as SUBR cells of rows 0-7.
#pragma once

#include "heap/cell.h"

namespace korva {

constexpr int ReadMacroRows = 8;

// The start-up readtable, made once the reader's symbols exist.
CellRef make_startup_readtable();
// Builds the start-up readtable, stores it in *READTABLE* and marks that
// symbol special. Called by the building of the initial system.
void install_startup_readtable();

// NIL when *READTABLE* is not an ARRAY or the code is outside it.
CellRef readtable_entry(int code);

}  // namespace korva
