// A heap with the three start-up packages, the reader's symbols and the
// start-up readtable, for the fuzz target and the benchmarks (programs that
// do not run the whole start-up).
#pragma once

#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "reader/outside.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"

namespace korva::support {

inline CellRef make_named_package(const char* name) {
    Protected p(new_package());
    Protected names(make_string_from_text(name));
    names = make_cons(names, NIL);
    set_slot(p, 5, names);
    PackageList = make_cons(p, PackageList);
    return p;
}

inline void build_reader_world() {
    initialise_memory();
    UnboundMarker = new_symbol("U");
    set_slot(UnboundMarker, 0, UnboundMarker);
    set_slot(UnboundMarker, 1, UnboundMarker);
    PackageList = NIL;
    make_named_package("KORVA");
    CellRef keyword = make_named_package("KEYWORD");
    set_slot(keyword, 0, slot(keyword, 1));
    CellRef user = make_named_package("USER");
    Protected uses(make_cons(outside::korva_package(), NIL));
    set_slot(user, 3, uses);
    sym::t = outside::intern_symbol("T", outside::korva_package());
    set_slot(sym::t, 0, sym::t);
    intern_reader_symbols();
    install_startup_readtable();
    set_slot(rsym::package, 0, outside::find_package_by_name("USER"));
}

}  // namespace korva::support
