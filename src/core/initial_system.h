// The initial system: packages, the symbols the system names, the console
// streams, the readtable, the initial values and every built-in.
#pragma once

#include "heap/cell.h"

namespace korva {

void build_initial_system();
// Step 2 alone: also run after a workspace image is restored.
void intern_core_symbols();
// Interns a built-in's name and gives it a SUBR or FSUBR of its table row.
void register_primitive(const char* name, int kind, int index);

}  // namespace korva
