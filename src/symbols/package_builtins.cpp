/*
 * Implements the package built-ins on top of the package operations and registry. Each reads its
 * arguments through the argument fetcher, checks them, then calls a pkg_ operation or a lookup.
 * apply_to_each gives EXPORT, IMPORT, SHADOW, USE-PACKAGE and their kin one shared shape. List
 * results are copied with copy_top_level, so a caller cannot edit a package's own lists. Values
 * held across allocating calls are kept in Protected so the collector sees them.
 */
#include "symbols/package_builtins.h"

#include <string>

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/cell_store.h"
#include "heap/constructors.h"
#include "symbols/package.h"
#include "symbols/package_operations.h"
#include "symbols/package_registry.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"

namespace korva {

namespace {

CellRef truth(bool b) { return b ? sym::t : NIL; }

// The optional package argument, else the current package.
CellRef package_arg_or_current() {
    CellRef package = more_args() ? coerce_package(next_arg()) : current_package();
    // A deleted package has no names, so is_live_package rejects it even when it is passed
    // directly.
    if (!is_live_package(package)) error_with_arg("bad package", package);
    return package;
}

CellRef next_package_designator_arg() { return coerce_package(next_arg()); }

CellRef copy_top_level(CellRef list) {
    counted_length(list);
    Protected source(list), head(NIL), last(NIL);
    for (; consp(source); source = cdr(source)) {
        // Each cons allocates, so source, head and last are Protected across it.
        CellRef cell = make_cons(car(source), NIL);
        if (last == NIL)
            head = cell;
        else
            set_cdr(last, cell);
        last = cell;
    }
    return head;
}

// Nicknames must be a list of strings or symbols none of which names a
// package other than the one being named.
void check_nicknames(CellRef nicknames, CellRef package) {
    if (!listp(nicknames)) error_with_arg("must be a list", nicknames);
    ConsCount walk;
    for (CellRef p = nicknames; consp(p); p = cdr(p)) {
        walk.step();
        CellRef nickname = car(p);
        if (!stringp(nickname) && !symbolp(nickname)) error_with_arg("not a string or symbol", nickname);
        CellRef owner = find_package_by_name(designator_name(nickname));
        // MAKE-PACKAGE passes NIL here, so any nickname already in use is an error. RENAME-PACKAGE
        // passes the package itself, so its own current names may be given again.
        if (owner != NIL && owner != package) error_with_arg("package already exists", nickname);
    }
}

using ElementOperation = void (*)(CellRef element, CellRef package);

// EXPORT and its kin: one element or a list of them, and an optional package.
CellRef apply_to_each(ElementOperation operation) {
    Protected elements(next_arg());
    // A single element becomes a one-element list, so (EXPORT 'FOO) and (EXPORT '(FOO)) take the
    // same path.
    if (!consp(elements)) elements = make_cons(elements, NIL);
    Protected package(package_arg_or_current());
    check_no_more_args();
    counted_length(elements);
    // p stays Protected, since each operation may allocate or report conflicts.
    for (Protected p(elements.value); consp(p); p = cdr(p)) operation(car(p), package);
    return sym::t;
}

CellRef checked_symbol(CellRef element) {
    if (!symbolp(element)) bad_argument_type(element);
    return element;
}

// A package designator element: a string, symbol or package, then resolved.
CellRef checked_designator(CellRef element) {
    if (!stringp(element) && !symbolp(element) && type_byte(element) != Package) bad_argument_type(element);
    return coerce_package(element);
}

CellRef copy_of_package_slot(int slot_index) {
    CellRef package = next_package_designator_arg();
    check_no_more_args();
    return copy_top_level(slot(package, slot_index));
}

}  // namespace

CellRef lisp_make_package() {
    Protected name_arg(next_arg());
    std::string name(designator_name(name_arg));
    Protected nicknames(NIL), uses(NIL);
    bool has_nicknames = take_keyword_arg(keyword_named("NICKNAMES"), &nicknames.value);
    bool has_uses = take_keyword_arg(keyword_named("USE"), &uses.value);
    check_other_keys();
    // Names and nicknames are checked against existing packages before anything is created, so a
    // failure leaves no half-made package.
    if (has_nicknames) check_nicknames(nicknames, NIL);
    if (has_uses && !listp(uses)) error_with_arg("must be a list", uses);
    counted_length(uses);  // before the package exists
    if (find_package_by_name(name) != NIL) error_with_arg("package already exists", name_arg);
    Protected package(make_package_named(name));
    set_nicknames(package, nicknames);
    // Each :USE element is resolved with coerce_package and made used by the new package, in list
    // order.
    for (Protected p(uses.value); consp(p); p = cdr(p)) pkg_use(coerce_package(car(p)), package);
    return package;
}

CellRef lisp_in_package() {
    CellRef name = next_arg();
    check_no_more_args();
    CellRef package = find_package_by_name(designator_name(name));
    if (package == NIL) error_with_arg("package not found", name);
    if (!is_live_package(package)) error_with_arg("bad package", package);
    // The new package is stored straight into the value slot of *PACKAGE*.
    set_slot(PackageSymbol, 0, package);
    return package;
}

CellRef lisp_export() {
    return apply_to_each([](CellRef e, CellRef package) { pkg_export(checked_symbol(e), package); });
}

CellRef lisp_unexport() {
    return apply_to_each([](CellRef e, CellRef package) { pkg_unexport(checked_symbol(e), package); });
}

CellRef lisp_import() {
    return apply_to_each([](CellRef e, CellRef package) { pkg_import(checked_symbol(e), package); });
}

CellRef lisp_shadowing_import() {
    return apply_to_each([](CellRef e, CellRef package) { pkg_shadowing_import(checked_symbol(e), package); });
}

CellRef lisp_shadow() {
    return apply_to_each([](CellRef e, CellRef package) {
        if (!stringp(e) && !symbolp(e)) bad_argument_type(e);
        pkg_shadow(std::string(designator_name(e)), package);
    });
}

CellRef lisp_use_package() {
    return apply_to_each([](CellRef e, CellRef package) { pkg_use(checked_designator(e), package); });
}

CellRef lisp_unuse_package() {
    return apply_to_each([](CellRef e, CellRef package) { pkg_unuse(checked_designator(e), package); });
}

CellRef lisp_find_package() {
    CellRef object = next_arg();
    check_no_more_args();
    if (stringp(object) || symbolp(object)) return find_package_by_name(designator_name(object));
    return is_live_package(object) ? object : NIL;
}

CellRef lisp_find_symbol() {
    CellRef name = next_string_arg();
    CellRef package = package_arg_or_current();
    check_no_more_args();
    SymbolLookup found = find_symbol(string_view_of(name), package);
    Protected symbol(found.symbol);
    CellRef how = NIL;
    if (found.code == FoundInternal) how = keyword_named("INTERNAL");
    if (found.code == FoundExternal) how = keyword_named("EXTERNAL");
    if (found.code == FoundInherited) how = keyword_named("INHERITED");
    // Returns two values: the symbol, and :INTERNAL, :EXTERNAL or :INHERITED, with NIL when
    // nothing is found. symbol is Protected because keyword_named may have to create the keyword.
    MultipleValues.count = 2;
    MultipleValues.values[0] = symbol;
    MultipleValues.values[1] = how;
    return symbol;
}

CellRef lisp_package_use_list() { return copy_of_package_slot(PackageUseSlot); }
CellRef lisp_package_used_by_list() { return copy_of_package_slot(PackageUsedBySlot); }
CellRef lisp_package_shadowing_symbols() { return copy_of_package_slot(PackageShadowingSlot); }

CellRef lisp_package_name() {
    CellRef package = next_package_designator_arg();
    check_no_more_args();
    // The names list holds the name first and the nicknames after it, so its car is the package
    // name.
    return car(package_names(package));
}

CellRef lisp_package_nicknames() {
    CellRef package = next_package_designator_arg();
    check_no_more_args();
    return copy_top_level(cdr(package_names(package)));
}

CellRef lisp_package_obarray() {
    CellRef package = next_package_designator_arg();
    CellRef external = more_args() ? next_arg() : sym::t;
    check_no_more_args();
    // A missing flag, or any flag other than NIL, gives the external table; NIL gives the internal
    // one. The table itself is returned, not a copy, and for KEYWORD both are the same array.
    return slot(package, external == NIL ? PackageInternalSlot : PackageExternalSlot);
}

CellRef lisp_package_valid_p() {
    CellRef object = next_arg();
    check_no_more_args();
    return truth(is_live_package(object));
}

CellRef lisp_list_all_packages() {
    check_no_more_args();
    Protected result(NIL);
    // Each package is consed onto the front, so the result is in the reverse order of PackageList.
    for (Protected p(PackageList); consp(p); p = cdr(p)) result = make_cons(car(p), result);
    return result;
}

CellRef lisp_unintern() {
    Protected symbol(next_symbol_arg());
    CellRef package = package_arg_or_current();
    check_no_more_args();
    return truth(pkg_unintern(symbol, package));
}

CellRef lisp_delete_package() {
    CellRef package = next_package_designator_arg();
    check_no_more_args();
    return truth(delete_package(package));
}

CellRef lisp_rename_package() {
    Protected package(next_package_designator_arg());
    Protected name_arg(next_arg());
    Protected name(NIL);
    if (symbolp(name_arg))
        name = symbol_name(name_arg);
    else if (stringp(name_arg))
        name = name_arg.value;
    else
        bad_argument_type(name_arg);
    Protected nicknames(more_args() ? next_arg() : NIL);
    if (nicknames != NIL && !consp(nicknames)) bad_argument_type(nicknames);
    check_no_more_args();
    // KORVA, KEYWORD and USER keep their names: the requested name is replaced by the current one,
    // so only their nicknames change.
    if (package == KorvaPackage || package == KeywordPackage || package == UserPackage)
        name = car(package_names(package));
    CellRef owner = find_package_by_name(string_view_of(name));
    if (owner != NIL && owner != package) error_with_arg("packages already exists", name_arg);
    check_nicknames(nicknames, package);
    // The names list is rebuilt from the name alone, and set_nicknames then sets the nicknames on
    // it.
    CellRef names = make_cons(name, NIL);
    set_slot(package, PackageNamesSlot, names);
    set_nicknames(package, nicknames);
    return package;
}

CellRef lisp_find_all_symbols() {
    std::string name(designator_name(next_arg()));
    check_no_more_args();
    Protected result(NIL);
    for (Protected p(PackageList); consp(p); p = cdr(p)) {
        SymbolLookup found = find_symbol(name, car(p));
        // memq keeps a symbol only once when several packages see it, for example in its home
        // package and through a package that uses it.
        if (found.code != NotFound && !memq(found.symbol, result)) result = make_cons(found.symbol, result);
    }
    return result;
}

CellRef lisp_symbol_package() {
    CellRef symbol = next_symbol_arg();
    check_no_more_args();
    return symbol_home(symbol);
}

}  // namespace korva
