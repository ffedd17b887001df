/*
 * Builds the Lisp system at startup: packages, the system's interned symbols, the standard
 * streams, the readtable, the classes, the special variables' first values, and one SUBR or FSUBR
 * for each named row of PrimitiveTable. build_initial_system runs these steps in order.
 * reestablish_system redoes only the package, symbol and class lookups after an image restore.
 * Each symbol handle is registered as a collector root as soon as it is filled.
 */
#include "core/initial_system.h"

#include "core/list_builder.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/repl.h"
#include "core/system_symbols.h"
#include "core/watched_values.h"
#include "streams/standard_streams.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "objects/initial_classes.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"
#include "symbols/initial_packages.h"
#include "symbols/package.h"
#include "symbols/symbol_table.h"
#include "symbols/property_list.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// Each interned symbol is stored through its handle, and the handle is registered as a root so the
// symbol stays reachable.
void intern_list(const SystemSymbolList& list) {
    for (int i = 0; i < list.count; ++i) {
        *list.names[i].handle = intern_system_symbol(list.names[i].name);
        register_root(list.names[i].handle);
    }
}

// SpecialFlag is ORed into the existing flags, so the other flags are kept.
void make_special(CellRef symbol) { set_symbol_flags(symbol, symbol_flags(symbol) | SpecialFlag); }

void set_special(CellRef symbol, CellRef value) {
    set_slot(symbol, 0, value);
    make_special(symbol);
}

// Only the first call makes the marker, and later calls keep the existing one. The marker is a
// fresh symbol whose value slot points at itself.
void make_unbound_marker() {
    if (UnboundMarker != NIL) return;
    CellRef marker = new_symbol("U");
    set_slot(marker, 0, marker);
    UnboundMarker = marker;
}

void intern_structure_support() {
    // Internal structure symbols are interned in KorvaPackage with intern_symbol, while the
    // external ones go through intern_system_symbol.
    for (int i = 0; i < StructureInternalSymbols.count; ++i)
    {
        *StructureInternalSymbols.names[i].handle = intern_symbol(StructureInternalSymbols.names[i].name, KorvaPackage);
        register_root(StructureInternalSymbols.names[i].handle);
    }
    intern_list(StructureExternalSymbols);
    // RANDOM-STATE is a structure type with the one slot DATA, default NIL.
    Protected data(intern_system_symbol("DATA"));
    // The slot list is ((DATA NIL)): one slot name with its default value.
    Protected slots(make_list(make_list(data, NIL)));
    put_property(sym::random_state, slots, sym::struct_slots);
}

void set_initial_values() {
    // Every listed system variable starts as a special variable with value NIL.
    for (CellRef s : {sym::evalhook, sym::applyhook, sym::tracelist, sym::tracenable, sym::tracelimit,
                      sym::breakenable, sym::gc_flag, sym::gc_hook, sym::integer_format, sym::float_format,
                      sym::ratio_format, sym::print_level_var, sym::print_length, sym::read_suppress, sym::dos_input,
                      sym::displace_macros, sym::startup_functions})
        set_special(s, NIL);
    // The one-slot structure gets the integer 1 at slot index 1.
    Protected state(new_struct(sym::random_state, 1));
    set_slot(state, 1, make_integer(1));
    set_special(sym::random_state_var, state);
    set_special(sym::print_case, sym::key_upcase);
    set_special(sym::readtable_case, sym::key_upcase);
    set_special(sym::load_file_arguments, sym::t);
}

void register_all_primitives() {
    // The table ends at the first row with a null handler. Rows without a name are skipped, but
    // each registered built-in keeps its own row index.
    for (int index = 0; PrimitiveTable[index].handler; ++index)
        if (PrimitiveTable[index].name) register_primitive(PrimitiveTable[index].name, PrimitiveTable[index].kind, index);
}

// The alias receives the same function object as the original. Redefining either symbol later
// replaces only that symbol's slot.
void share_alias(const char* original, const char* alias) {
    CellRef definition = slot(intern_system_symbol(original), 1);
    set_slot(intern_system_symbol(alias), 1, definition);
}

}  // namespace

void register_primitive(const char* name, int kind, int index) {
    // The symbol is protected across new_subr, which allocates.
    Protected symbol(intern_system_symbol(name));
    CellRef subr = new_subr(kind, index);
    set_slot(symbol, 1, subr);
}

void intern_core_symbols() {
    register_root(&sym::package);
    Protected saved_package(slot(sym::package, 0));
    set_slot(sym::package, 0, KorvaPackage);
    make_unbound_marker();
    intern_list(ConstantSymbols);
    define_constant(sym::t, sym::t);
    define_constant(sym::internal_time_units_per_second, make_integer(1000));
    define_constant(sym::pi, make_flonum(3.141592653589793));
    intern_list(HandleSymbols);
    intern_list(StreamSymbols);
    install_standard_streams();
    intern_list(ControlSymbols);
    intern_list(TypeNameSymbols);
    intern_structure_support();
    intern_list(ObjectSymbols);
    set_slot(sym::package, 0, saved_package);
}

void reestablish_system() {
    find_initial_packages();
    intern_core_symbols();
    intern_reader_symbols();
    find_initial_classes();
}

void build_initial_system() {
    create_initial_packages();
    intern_core_symbols();
    intern_reader_symbols();
    set_special(sym::readtable_var, make_startup_readtable());
    make_initial_classes();
    // UnboundMarker, *PACKAGE* and NIL get UnboundMarker in their function slot, so none of them
    // has a function definition.
    set_slot(UnboundMarker, 1, UnboundMarker);
    set_slot(sym::package, 1, UnboundMarker);
    set_slot(NIL, 1, UnboundMarker);
    set_initial_values();
    // This runs after the initial values are set, so the flags cached in watched_values match
    // them.
    refresh_watched_values();
    register_all_primitives();
    // Aliases are copied only after register_all_primitives has filled the originals' function
    // slots.
    share_alias("NULL", "NOT");
    share_alias("CAR", "FIRST");
    share_alias("CADR", "SECOND");
    share_alias("CADDR", "THIRD");
    share_alias("CADDDR", "FOURTH");
    share_alias("CDR", "REST");
    // TOP-LEVEL-LOOP must already be registered at this point, because its function object becomes
    // the value of the top-level-loop variable.
    set_special(sym::top_level_loop, slot(intern_system_symbol("TOP-LEVEL-LOOP"), 1));
    // User code starts in UserPackage, replacing the package that intern_core_symbols restored.
    set_slot(sym::package, 0, UserPackage);
}

}  // namespace korva
