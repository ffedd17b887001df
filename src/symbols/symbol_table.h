// Finding and interning symbols in the package tables. A name's bucket is its
// name hash with size 199; names are compared byte for byte.
//
// Names are taken as views: a view may point into a string block, since
// nothing here reads it after the first allocation.
#pragma once

#include <string_view>

#include "heap/cell.h"

namespace korva {

enum LookupCode : int {
    NotFound = 0,
    FoundInternal = 1,
    FoundExternal = 2,
    FoundInherited = 3,
};

struct SymbolLookup {
    LookupCode code = NotFound;
    CellRef symbol = NIL;  // NIL when not found (NIL is also a symbol: test the code)
    bool present() const { return code == FoundInternal || code == FoundExternal; }
};

int bucket_index(std::string_view name);
// The symbol of that print name in the bucket list, if any.
bool find_in_bucket(std::string_view name, CellRef bucket, CellRef* symbol);
// Internal bucket, external bucket, then the external buckets of the used
// packages in use-list order (not transitively). The package must be a PACKAGE.
SymbolLookup find_symbol(std::string_view name, CellRef package);

// A new symbol homed in the package; keywords are always external constants
// valued themselves. An external symbol passes the export conflict check first.
CellRef create_symbol(std::string_view name, CellRef package, bool external);
// The accessible symbol of that name, else a new internal one; NIL when the
// package is not a live PACKAGE.
CellRef intern_symbol(std::string_view name, CellRef package);
// The accessible symbol of that name, else a new external one.
CellRef intern_external(std::string_view name, CellRef package);
// Start-up interning: ":NAME" in KEYWORD, anything else external in the
// current package.
CellRef intern_system_symbol(std::string_view name);
// The keyword of that name (without the colon).
CellRef keyword_named(std::string_view name);

// Bucket edits shared by the package operations.
void push_on_bucket(CellRef table, int index, CellRef symbol);
bool unlink_from_bucket(CellRef table, int index, CellRef symbol);

}  // namespace korva
