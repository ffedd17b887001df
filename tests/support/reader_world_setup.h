// A heap with the three start-up packages, T, the reader's symbols and the
// start-up readtable, USER current: for the unit tests, the fuzz target and
// the benchmarks (programs that do not run the whole start-up).
#pragma once

#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"
#include "symbols/initial_packages.h"
#include "symbols/package.h"
#include "symbols/symbol_table.h"

namespace korva::support {

inline void build_reader_world() {
    UnboundMarker = new_symbol("U");
    set_slot(UnboundMarker, 0, UnboundMarker);
    set_slot(UnboundMarker, 1, UnboundMarker);
    create_initial_packages();
    sym::t = intern_system_symbol("T");
    set_slot(sym::t, 0, sym::t);
    set_symbol_flags(sym::t, SpecialFlag | ConstantFlag);
    intern_reader_symbols();
    install_startup_readtable();
    set_slot(PackageSymbol, 0, UserPackage);
}

// Drops every handle into the heap, before the heap is discarded.
inline void forget_reader_world() {
    forget_reader_symbols();
    sym::t = NIL;
    UnboundMarker = NIL;
    KorvaPackage = KeywordPackage = UserPackage = PackageSymbol = NIL;
}

}  // namespace korva::support
