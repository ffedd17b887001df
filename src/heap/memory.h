// Memory initialisation: the first step of building or restoring the system.
#pragma once

namespace korva {

// Reserves the address space of the cell store and the stacks (once).
void reserve_memory();
// An empty heap: both stores, the counters, the registers, the stacks and the
// system's handles are reset and the shared tables made; NIL is a bare cell.
// A workspace restore fills the rest from its image.
void reset_memory();
// reset_memory, then NIL made as a symbol.
void initialise_memory();

}  // namespace korva
