// PEEK, POKE and ADDRESS-OF. Memory access goes to a private 64 KiB data area,
// never to the process's own memory, so no Lisp program can corrupt the heap.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

constexpr int32_t DataAreaBytes = 65536;

// The 32-bit word at an offset; "range error" with the address when the word
// would not lie wholly inside the area.
int32_t peek_word(int32_t address);
void poke_word(int32_t address, int32_t value);

CellRef lisp_peek();
CellRef lisp_poke();
CellRef lisp_address_of();

}  // namespace korva
