// Built-ins that control the heap: GC, EXPAND, ALLOC, ROOM, SAVE and RESTORE.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_gc();
CellRef lisp_expand();
CellRef lisp_alloc();
CellRef lisp_room();
CellRef lisp_save();
// Returns NIL when there is no image of that name or it is of another build;
// a damaged image is an error; otherwise it leaves for the top level with a
// WorkspaceRestore.
CellRef lisp_restore();

// Installs the *GC-FLAG* report and the *GC-HOOK* call around collections.
void install_collection_report();

}  // namespace korva
