// The initial system: packages, the symbols the system names, the console
// streams, the readtable, the initial values and every built-in.
#pragma once

#include "heap/cell.h"

namespace korva {

void build_initial_system();
// Step 2 alone: also run after a workspace image is restored.
void intern_core_symbols();
// After a workspace restore: the handles to the packages and the system's
// symbols found again (or made, if the image lacks one), fresh console
// streams, and T, PI and INTERNAL-TIME-UNITS-PER-SECOND set again.
void reestablish_system();
// Interns a built-in's name and gives it a SUBR or FSUBR of its table row.
void register_primitive(const char* name, int kind, int index);

}  // namespace korva
