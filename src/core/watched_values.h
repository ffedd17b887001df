// The values of *EVALHOOK*, *APPLYHOOK* and *TRACELIST*, consulted at every
// evaluation, mirrored in one byte: reading a symbol's value slot costs a
// chain of dependent loads. Every operation that writes a symbol's value
// (set_value, special binding and its undoing, SET, the DEF forms, TRACE,
// SETF of SYMBOL-VALUE, ...) keeps the byte exact through set_global_value
// or note_value_written. As a safety net for a write by any other path it is
// also refreshed at every collection and every break-key poll.
#pragma once

#include <cstdint>

#include "core/system_symbols.h"
#include "heap/cell.h"
#include "heap/vector_space.h"

namespace korva {

enum WatchedValue : uint8_t {
    EvalHookSet = 1,
    ApplyHookSet = 2,
    TraceListSet = 4,
};
extern uint8_t watched_values;

void refresh_watched_values();

inline void note_value_written(CellRef symbol) {
    if (symbol == sym::evalhook || symbol == sym::applyhook || symbol == sym::tracelist) refresh_watched_values();
}

// Writes the symbol's value slot.
inline void set_global_value(CellRef symbol, CellRef value) {
    set_slot(symbol, 0, value);
    note_value_written(symbol);
}

}  // namespace korva
