// The initial system on a fresh heap, USER current: for the unit tests, the
// fuzz target and the benchmarks (programs that do not run the whole start-up).
#pragma once

#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "core/initial_system.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"
#include "symbols/initial_packages.h"
#include "symbols/package.h"
#include "symbols/symbol_table.h"

namespace korva::support {

inline void build_reader_world() { build_initial_system(); }

// Drops every handle into the heap, before the heap is discarded.
inline void forget_reader_world() {
    // Handles consulted by errors, messages and the collector on the next heap.
    for (CellRef* h : {&sym::t, &sym::error_output, &sym::terminal_io, &sym::debug_io, &sym::trace_output,
                       &sym::standard_input, &sym::standard_output, &sym::evalhook, &sym::applyhook,
                       &sym::breakenable, &sym::gc_flag, &sym::gc_hook, &sym::package})
        *h = NIL;
    UnboundMarker = NIL;
    KorvaPackage = KeywordPackage = UserPackage = PackageSymbol = NIL;
}

}  // namespace korva::support
