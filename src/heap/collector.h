// The mark, compact and sweep collector.
#pragma once

#include <vector>

#include "heap/cell.h"

namespace korva {

// Observers the rest of the system installs: the report and hook around a
// collection, and the closing of a file whose stream cell is reclaimed.
struct CollectorObservers {
    void (*collection_starting)() = nullptr;
    void (*collection_finished)() = nullptr;
    void (*close_file_slot)(int slot) = nullptr;
};
extern CollectorObservers collector_observers;

// Handles the system keeps to cells (the symbols it names): roots too, so
// that uninterning such a symbol cannot leave a handle dangling.
void register_root(CellRef* handle);
const std::vector<CellRef*>& registered_root_handles();
// A new heap: every registered handle becomes NIL.
void clear_registered_roots();

void collect_garbage();
void mark_from(CellRef ref);
void sweep_cells();

}  // namespace korva
