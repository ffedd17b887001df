/*
 * The global package list and each package's names list are kept here; the first element of the
 * names list is the package name and the rest are its nicknames. Names are stored as fresh string
 * copies. An empty names list marks a deleted package, which the nickname edits skip and
 * coerce_package rejects. make_package_named pushes on the front of the list, so lookup by name
 * finds the newest package first.
 */
#include "symbols/package_registry.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "symbols/package.h"
#include "symbols/symbol.h"

namespace korva {

CellRef make_package_named(std::string_view name) {
    // The package is pushed on the list and kept protected across the allocation of its name
    // string.
    Protected package(new_package());
    PackageList = make_cons(package, PackageList);
    Protected copy(make_string_from_text(name));
    CellRef names = make_cons(copy, NIL);
    set_slot(package, PackageNamesSlot, names);
    return package;
}

void add_nickname(CellRef package, std::string_view nickname) {
    if (package_names(package) == NIL) return;
    ProtectGuard guard(package);
    Protected copy(make_string_from_text(nickname));
    CellRef names = package_names(package);
    // The nickname is inserted after the name so the name stays first. Adding "A" then "B" to
    // ("FZ") gives ("FZ" "B" "A").
    CellRef rest = make_cons(copy, cdr(names));
    set_cdr(package_names(package), rest);
}

void set_nicknames(CellRef package, CellRef nicknames) {
    if (package_names(package) == NIL) return;
    ProtectGuard guard(package, nicknames);
    // Old nicknames are cut off first, and p stays protected while add_nickname allocates.
    set_cdr(package_names(package), NIL);
    for (Protected p(nicknames); consp(p); p = cdr(p)) add_nickname(package, designator_name(car(p)));
}

CellRef find_package_by_name(std::string_view name) {
    for (CellRef packages = PackageList; consp(packages); packages = cdr(packages)) {
        for (CellRef names = package_names(car(packages)); consp(names); names = cdr(names)) {
            // Bytes must be equal and have the same length; there is no case folding.
            if (string_view_of(car(names)) == name) return car(packages);
        }
    }
    return NIL;
}

std::string_view designator_name(CellRef designator) {
    if (stringp(designator)) return string_view_of(designator);
    if (symbolp(designator)) return symbol_name_view(designator);
    bad_argument_type(designator);
}

CellRef coerce_package(CellRef designator) {
    CellRef package = designator;
    // NIL is a symbol, so NIL names the package "NIL". A name that is not found yields NIL, which
    // then fails the PACKAGE test.
    if (stringp(designator) || symbolp(designator)) package = find_package_by_name(designator_name(designator));
    if (type_byte(package) != Package) error_with_arg("package not found", designator);
    // A deleted package still has the PACKAGE type, so it needs this separate check.
    if (package_names(package) == NIL) error_no_arg("deleted package");
    return package;
}

CellRef package_name_string(CellRef object) {
    if (is_live_package(object)) return car(package_names(object));
    return symbol_name(NIL);
}

}  // namespace korva
