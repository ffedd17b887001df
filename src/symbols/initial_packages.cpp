/*
 * Builds the initial packages and their handles, or, after a restore, looks the handles up again
 * by name. The order matters: KORVA must exist before USER can use it. *PACKAGE* is created and
 * homed by hand, because there is no current package yet to intern it in.
 */
#include "symbols/initial_packages.h"

#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "symbols/package.h"
#include "symbols/package_operations.h"
#include "symbols/package_registry.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"

namespace korva {

CellRef KorvaPackage = NIL;
CellRef KeywordPackage = NIL;
CellRef UserPackage = NIL;

void create_initial_packages() {
    PackageList = NIL;
    KorvaPackage = make_package_named("KORVA");
    for (const char* nickname : {"LISP", "COMMON-LISP", "CL"}) add_nickname(KorvaPackage, nickname);

    KeywordPackage = make_package_named("KEYWORD");
    // KEYWORD's internal slot now holds its external table, so every symbol interned in KEYWORD is
    // external.
    set_slot(KeywordPackage, PackageInternalSlot, slot(KeywordPackage, PackageExternalSlot));

    UserPackage = make_package_named("USER");
    for (const char* nickname : {"COMMON-LISP-USER", "CL-USER"}) add_nickname(UserPackage, nickname);
    pkg_use(KorvaPackage, UserPackage);

    PackageSymbol = new_symbol("*PACKAGE*");
    set_slot(PackageSymbol, SymbolValueSlot, KorvaPackage);
    set_slot(PackageSymbol, SymbolPackageSlot, KorvaPackage);
    set_symbol_flags(PackageSymbol, SpecialFlags);
    {
        ProtectGuard guard(PackageSymbol);  // reachable through KORVA only once imported
        pkg_import(PackageSymbol, KorvaPackage);
    }
    pkg_export(PackageSymbol, KorvaPackage);

    // NIL already exists, so it is only homed in KORVA and then imported and exported like
    // *PACKAGE*.
    set_slot(NIL, SymbolPackageSlot, KorvaPackage);
    pkg_import(NIL, KorvaPackage);
    pkg_export(NIL, KorvaPackage);
}

void find_initial_packages() {
    KorvaPackage = find_package_by_name("KORVA");
    KeywordPackage = find_package_by_name("KEYWORD");
    UserPackage = find_package_by_name("USER");
    PackageSymbol = NIL;
    // Without KORVA, or without *PACKAGE* in it, PackageSymbol stays NIL.
    if (KorvaPackage == NIL) return;
    SymbolLookup found = find_symbol("*PACKAGE*", KorvaPackage);
    if (found.code != NotFound) PackageSymbol = found.symbol;
}

}  // namespace korva
