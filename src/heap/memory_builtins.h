// Built-ins that control the heap: GC, EXPAND, ALLOC and ROOM.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_gc();
CellRef lisp_expand();
CellRef lisp_alloc();
CellRef lisp_room();

// Installs the *GC-FLAG* report and the *GC-HOOK* call around collections.
void install_collection_report();

}  // namespace korva
