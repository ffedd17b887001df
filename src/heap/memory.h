// Memory initialisation: the first step of building or restoring the system.
#pragma once

namespace korva {

// Reserves the address space of the cell store and the stacks (once).
void reserve_memory();
void initialise_memory();

}  // namespace korva
