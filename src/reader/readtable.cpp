/*
 * Builds the start-up readtable as a 256-slot array and looks up character syntax in whatever
 * *READTABLE* holds. White space, constituents, the two escapes and the eight macro characters
 * each get an entry. readtable_entry returns NIL, not an error, for a table that is not an array
 * or a code outside it.
 */
#include "reader/readtable.h"

#include <cstring>

#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/reader_symbols.h"

namespace korva {

namespace {

constexpr const char* Constituents =
    "!$%&*+-./0123456789:<=>?@[]^_{}~ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Row n of the PrimitiveTable is the macro of the n-th character here.
constexpr const char* MacroCharacters = "#'\"`,();";

}  // namespace

CellRef make_startup_readtable() {
    Protected table(new_array(256));
    for (int code : {9, 32, 12, 13, 10}) set_slot(table, code, rsym::white_space);
    for (const char* p = Constituents; *p; ++p) set_slot(table, static_cast<unsigned char>(*p), rsym::constituent);
    // Codes 128 to 254 read as constituents; 255 is not set here.
    for (int code = 128; code <= 254; ++code) set_slot(table, code, rsym::constituent);
    set_slot(table, '\\', rsym::sescape);
    set_slot(table, '|', rsym::mescape);
    // Each macro entry is a cons of its kind and a SUBR for its row, and the reader calls the cdr.
    // Row 0, #, is non-terminating so it can sit inside a token. The handler stays protected while
    // make_cons may collect.
    for (int row = 0; row < ReadMacroRows; ++row) {
        Protected handler(new_subr(Subr, row));
        CellRef entry = make_cons(row == 0 ? rsym::nmacro : rsym::tmacro, handler);
        set_slot(table, static_cast<unsigned char>(MacroCharacters[row]), entry);
    }
    return table;
}

void install_startup_readtable() {
    CellRef table = make_startup_readtable();
    set_slot(rsym::readtable, 0, table);
    set_symbol_flags(rsym::readtable, symbol_flags(rsym::readtable) | SpecialFlag);
}

CellRef readtable_entry(int code) {
    CellRef table = rsym::value_of(rsym::readtable);
    if (type_byte(table) != Array || code < 0 || code >= slot_count(table)) return NIL;
    return slot(table, code);
}

}  // namespace korva
