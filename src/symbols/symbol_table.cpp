/*
 * Each package has bucket tables of PackageBuckets lists, indexed by name hash. find_symbol
 * searches a package's tables and then its used packages' external tables. create_symbol and the
 * intern functions add to these tables, and push_on_bucket and unlink_from_bucket are the shared
 * edits that the package operations use.
 */
#include "symbols/symbol_table.h"

#include <cstring>

#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "symbols/hashing.h"
#include "symbols/name_conflicts.h"
#include "symbols/package.h"
#include "symbols/symbol.h"
#include "symbols/variables.h"

namespace korva {

int bucket_index(std::string_view name) { return hash_name(name, PackageBuckets); }

bool find_in_bucket(std::string_view name, CellRef bucket, CellRef* symbol) {
    for (; consp(bucket); bucket = cdr(bucket)) {
        CellRef candidate = car(bucket);
        CellRef print_name = symbol_name(candidate);
        // The length is compared first, so memcmp reads only name.size() bytes. The first match
        // wins, and pushes go on the front, so that is the newest.
        if (static_cast<size_t>(string_length(print_name)) == name.size() &&
            std::memcmp(string_text(print_name), name.data(), name.size()) == 0) {
            *symbol = candidate;
            return true;
        }
    }
    return false;
}

SymbolLookup find_symbol(std::string_view name, CellRef package) {
    int index = bucket_index(name);
    CellRef found;
    CellRef internal = slot(package, PackageInternalSlot);
    // KEYWORD's one table serves as both: every keyword is external.
    LookupCode code = internal == slot(package, PackageExternalSlot) ? FoundExternal : FoundInternal;
    if (find_in_bucket(name, slot(internal, index), &found)) return {code, found};
    if (find_in_bucket(name, slot(slot(package, PackageExternalSlot), index), &found)) return {FoundExternal, found};
    // Only directly used packages are searched, in use-list order.
    for (CellRef used = slot(package, PackageUseSlot); consp(used); used = cdr(used)) {
        if (find_in_bucket(name, slot(slot(car(used), PackageExternalSlot), index), &found))
            return {FoundInherited, found};
    }
    return {};
}

void push_on_bucket(CellRef table, int index, CellRef symbol) {
    ProtectGuard guard(table);
    CellRef entry = make_cons(symbol, slot(table, index));
    set_slot(table, index, entry);
}

bool unlink_from_bucket(CellRef table, int index, CellRef symbol) {
    CellRef previous = NIL;
    // Only the first occurrence is unlinked; false means the bucket was unchanged.
    for (CellRef p = slot(table, index); consp(p); previous = p, p = cdr(p)) {
        if (car(p) != symbol) continue;
        if (previous == NIL)
            set_slot(table, index, cdr(p));
        else
            set_cdr(previous, cdr(p));
        return true;
    }
    return false;
}

CellRef create_symbol(std::string_view name, CellRef package, bool external) {
    ProtectGuard guard(package);
    bool keyword = package == KeywordPackage;
    if (keyword) external = true;
    int index = bucket_index(name);  // the name may move once we allocate
    Protected symbol(new_symbol(name));
    // Conflicts are checked before the push, so a conflict leaves the table unchanged.
    if (external) check_export_conflicts(symbol, package);
    push_on_bucket(slot(package, external ? PackageExternalSlot : PackageInternalSlot), index, symbol);
    set_slot(symbol, SymbolPackageSlot, package);
    // A keyword becomes a constant whose value is the keyword itself.
    if (keyword) define_constant(symbol, symbol);
    return symbol;
}

CellRef intern_symbol(std::string_view name, CellRef package) {
    // intern_symbol checks that the package is live; intern_external does not.
    if (!is_live_package(package)) return NIL;
    SymbolLookup found = find_symbol(name, package);
    // An inherited symbol is returned as found, without being imported.
    if (found.code != NotFound) return found.symbol;
    return create_symbol(name, package, false);
}

CellRef intern_external(std::string_view name, CellRef package) {
    SymbolLookup found = find_symbol(name, package);
    if (found.code != NotFound) return found.symbol;
    return create_symbol(name, package, true);
}

CellRef intern_system_symbol(std::string_view name) {
    // ":FOO" becomes the keyword FOO; a lone ":" gives the keyword with the empty name.
    if (!name.empty() && name.front() == ':') return intern_symbol(name.substr(1), KeywordPackage);
    return intern_external(name, current_package());
}

CellRef keyword_named(std::string_view name) { return intern_symbol(name, KeywordPackage); }

}  // namespace korva
