// Memory initialisation: the first step of building or restoring the system.
#pragma once

#include "heap/cell_store.h"
#include "heap/vector_space.h"

namespace korva {

// Reserves the address space of the cell store and the stacks (once).
void reserve_memory();
// A new heap: both stores, the counters, the registers, the stacks and the
// system's handles reset, the shared tables and NIL made.
void initialise_memory();
// Drops every reference the interpreter keeps into the heap: the registers,
// the system's handles, the UnboundMarker, both stacks.
void forget_heap_references();

// A heap beside the running one, for a workspace restore. While exchanged in
// it is the heap every operation acts on (nothing may collect then); in the
// end it is exchanged for the running heap for good.
struct HeapParts {
    CellStoreParts cells;
    VectorSpaceParts vectors;
};
// An empty heap holding the shared tables; false when the host refuses it.
// A large one is to be filled with half a million cells or more at once.
bool new_heap_parts(HeapParts& parts, bool large);
void exchange_heap(HeapParts& other);
void release_heap_parts(HeapParts& parts);

// The running heap is `parts` for the guard's lifetime.
class HeapExchange {
public:
    explicit HeapExchange(HeapParts& parts) : parts_(parts) { exchange_heap(parts_); }
    ~HeapExchange() { exchange_heap(parts_); }
    HeapExchange(const HeapExchange&) = delete;
    HeapExchange& operator=(const HeapExchange&) = delete;

private:
    HeapParts& parts_;
};

}  // namespace korva
