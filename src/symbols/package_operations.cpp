/*
 * Package membership is kept in each package's internal and external bucket tables and its
 * shadowing, use and used-by list slots. Each public operation looks the name up with find_symbol,
 * then moves the symbol between tables with the shared bucket helpers, or edits a list slot in
 * place. Steps that allocate conses run under ProtectGuard. Conflict checks run before any table
 * change. delete_package unlinks the uses, clears symbol homes and tables, and then sets the names
 * slot to NIL, which is what later code treats as a deleted package.
 */
#include "symbols/package_operations.h"

#include <string>

#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "symbols/name_conflicts.h"
#include "symbols/package.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"

namespace korva {

namespace {

// The list without the item, unlinked in place.
CellRef delete_eq(CellRef item, CellRef list) {
    while (consp(list) && car(list) == item) list = cdr(list);
    // Leading matches were skipped above, so the head kept never holds the item. p advances only
    // when the next cell is kept, so a run of matches is removed in full: for (a x x b) and x, a's
    // cdr becomes the second x, then b.
    for (CellRef p = list; consp(p) && consp(cdr(p));) {
        if (car(cdr(p)) == item)
            set_cdr(p, cdr(cdr(p)));
        else
            p = cdr(p);
    }
    // Leading matches are dropped by moving the head rather than by mutation, so the caller must
    // store this result.
    return list;
}

void push_on_slot_unless_there(CellRef owner, int slot_index, CellRef item) {
    // memq compares by identity, so the slot list holds each item at most once.
    if (memq(item, slot(owner, slot_index))) return;
    // make_cons may collect, so the owner is protected until the new list is stored.
    ProtectGuard guard(owner);
    CellRef list = make_cons(item, slot(owner, slot_index));
    set_slot(owner, slot_index, list);
}

void delete_from_slot(CellRef owner, int slot_index, CellRef item) {
    // The result is written back because delete_eq may return a different head.
    set_slot(owner, slot_index, delete_eq(item, slot(owner, slot_index)));
}

void move_between_tables(CellRef symbol, CellRef package, int from, int to) {
    // Both tables use the same name hash, so one bucket index serves the unlink and the push.
    int index = bucket_index(symbol_name_view(symbol));
    unlink_from_bucket(slot(package, from), index, symbol);
    push_on_bucket(slot(package, to), index, symbol);
}

void remove_from_package(CellRef symbol, CellRef package) {
    int index = bucket_index(symbol_name_view(symbol));
    // The external table is tried only when the symbol was not in the internal one.
    if (!unlink_from_bucket(slot(package, PackageInternalSlot), index, symbol))
        unlink_from_bucket(slot(package, PackageExternalSlot), index, symbol);
    // The home is cleared only when this package is the home, so a symbol imported from elsewhere
    // keeps its home.
    if (symbol_home(symbol) == package) set_slot(symbol, SymbolPackageSlot, NIL);
    delete_from_slot(package, PackageShadowingSlot, symbol);
}

}  // namespace

void pkg_import(CellRef symbol, CellRef package) {
    // KEYWORD is left alone here, as in every operation below that tests for it.
    if (package == KeywordPackage) return;
    ProtectGuard guard(symbol, package);
    // After a continuable error returns, the lookup runs again because the tables may have changed
    // in the meantime.
    for (;;) {
        SymbolLookup found = find_symbol(symbol_name_view(symbol), package);
        // A conflict needs a different symbol of the same name, inherited ones included; the same
        // symbol is never a conflict.
        if (found.code != NotFound && found.symbol != symbol) {
            report_name_conflict("~&Name conflict importing ~s into ~s", {symbol, package});
            continuable_error("try importing again", "name conflict", UnboundMarker);
            continue;
        }
        // A symbol inherited through a used package has code FoundInherited, so present() is false
        // and it is pushed on the internal table.
        if (found.present()) return;
        push_on_bucket(slot(package, PackageInternalSlot), bucket_index(symbol_name_view(symbol)), symbol);
        return;
    }
}

void pkg_export(CellRef symbol, CellRef package) {
    if (package == KeywordPackage) return;
    ProtectGuard guard(symbol, package);
    // Conflicts are checked before the lookup, so a refused export changes nothing.
    check_export_conflicts(symbol, package);
    SymbolLookup found = find_symbol(symbol_name_view(symbol), package);
    // The symbol is refused when it is not accessible or when a different symbol has its name
    // here.
    if (found.code == NotFound || found.symbol != symbol) error_with_arg("symbol not accessible", symbol);
    // An internal symbol moves to the external table, an inherited one is added as external and so
    // becomes present, and an external one needs nothing.
    if (found.code == FoundInternal)
        move_between_tables(symbol, package, PackageInternalSlot, PackageExternalSlot);
    else if (found.code == FoundInherited)
        push_on_bucket(slot(package, PackageExternalSlot), bucket_index(symbol_name_view(symbol)), symbol);
}

void pkg_unexport(CellRef symbol, CellRef package) {
    if (package == KeywordPackage) return;
    // Only a present external symbol is moved back; an inherited or internal one, or a different
    // symbol, is left as it is, with no error.
    SymbolLookup found = find_symbol(symbol_name_view(symbol), package);
    if (found.code == FoundExternal && found.symbol == symbol)
        move_between_tables(symbol, package, PackageExternalSlot, PackageInternalSlot);
}

bool pkg_unintern(CellRef symbol, CellRef package) {
    SymbolLookup found = find_symbol(symbol_name_view(symbol), package);
    // Returns false with nothing changed when the symbol is only inherited, is absent, or another
    // symbol has its name.
    if (!found.present() || found.symbol != symbol) return false;
    // The conflict check comes before the removal, so a conflict leaves the tables intact.
    check_unintern_conflicts(symbol, package);
    remove_from_package(symbol, package);
    return true;
}

void pkg_shadow(std::string_view name, CellRef package) {
    if (package == KeywordPackage) return;
    ProtectGuard guard(package);
    SymbolLookup found = find_symbol(name, package);
    // A present symbol is reused. An inherited one is not; a new internal symbol is made, which
    // hides it because the package's own tables are searched before the used packages.
    Protected symbol(found.present() ? found.symbol : create_symbol(name, package, false));
    push_on_slot_unless_there(package, PackageShadowingSlot, symbol);
}

void pkg_shadowing_import(CellRef symbol, CellRef package) {
    if (package == KeywordPackage) return;
    ProtectGuard guard(symbol, package);
    SymbolLookup found = find_symbol(symbol_name_view(symbol), package);
    // This is taken before any removal, because the removal below changes what a second lookup
    // would find.
    bool already_present = found.present() && found.symbol == symbol;
    // A different present symbol is removed, along with its shadowing entry and, if homed here,
    // its home. An inherited one stays in its own package and is hidden.
    if (found.present() && found.symbol != symbol) remove_from_package(found.symbol, package);
    if (!already_present)
        push_on_bucket(slot(package, PackageInternalSlot), bucket_index(symbol_name_view(symbol)), symbol);
    // The shadowing entry is added even when the symbol was already present, so a repeat call
    // leaves one entry.
    push_on_slot_unless_there(package, PackageShadowingSlot, symbol);
}

void pkg_use(CellRef used, CellRef user) {
    // Using itself, or KEYWORD on either side, is ignored.
    if (used == user || used == KeywordPackage || user == KeywordPackage) return;
    ProtectGuard guard(used, user);
    // Conflicts are checked before either list is linked.
    check_use_conflicts(used, user);
    // Both directions are recorded, each without duplicates, so pkg_unuse can undo the pair
    // symmetrically.
    push_on_slot_unless_there(user, PackageUseSlot, used);
    push_on_slot_unless_there(used, PackageUsedBySlot, user);
}

void pkg_unuse(CellRef used, CellRef user) {
    // Removing an entry that is absent leaves both lists unchanged.
    if (used == user) return;
    delete_from_slot(user, PackageUseSlot, used);
    delete_from_slot(used, PackageUsedBySlot, user);
}

bool delete_package(CellRef package) {
    // KORVA and KEYWORD are refused by returning false, before the error checks below.
    if (package == KorvaPackage || package == KeywordPackage) return false;
    if (package == current_package()) error_no_arg("can't delete the current package");
    // A package still used by others is refused, and the error carries its used-by list.
    if (slot(package, PackageUsedBySlot) != NIL) error_with_arg("package is used", slot(package, PackageUsedBySlot));
    while (consp(slot(package, PackageUseSlot))) pkg_unuse(car(slot(package, PackageUseSlot)), package);
    // Only symbols homed here lose their home; a symbol homed in another package keeps it.
    for (int table_slot : {PackageInternalSlot, PackageExternalSlot}) {
        CellRef table = slot(package, table_slot);
        for (int index = 0; index < PackageBuckets; ++index) {
            for (CellRef p = slot(table, index); consp(p); p = cdr(p)) {
                if (symbol_home(car(p)) == package) set_slot(car(p), SymbolPackageSlot, NIL);
            }
            // The bucket is emptied after its symbols' homes have been cleared.
            set_slot(table, index, NIL);
        }
    }
    set_slot(package, PackageShadowingSlot, NIL);
    // With no names, add_nickname and set_nicknames skip the package and coerce_package reports
    // "deleted package".
    set_slot(package, PackageNamesSlot, NIL);
    // Off the package list, the package is no longer found by find_package_by_name.
    PackageList = delete_eq(package, PackageList);
    // The cell may now be reclaimed; never mistake a later package for it.
    if (package == UserPackage) UserPackage = NIL;
    return true;
}

}  // namespace korva
