// The package list and package names: creation, nicknames, lookup by name
// (exact byte comparison), and package designators.
#pragma once

#include <string_view>

#include "heap/cell.h"

namespace korva {

// A new package named by a fresh copy of the name, pushed on the package list.
CellRef make_package_named(std::string_view name);
// Inserts a fresh copy of the nickname just after the name (none for a
// deleted package).
void add_nickname(CellRef package, std::string_view nickname);
// Drops the nicknames, then adds each element (string, or symbol for its
// print name) in order, so they end up in reverse order.
void set_nicknames(CellRef package, CellRef nicknames);

// The first package on the package list with that name or nickname, or NIL.
CellRef find_package_by_name(std::string_view name);
// The print name of a symbol or the text of a string; "bad argument type"
// for anything else. Valid only until the next allocation.
std::string_view designator_name(CellRef designator);
// A STRING or SYMBOL names a package; anything else stands for itself.
// "package not found" (with the designator) when that is not a PACKAGE,
// "deleted package" when it is a deleted one.
CellRef coerce_package(CellRef designator);
// The name string of a live package; "NIL" (NIL's print name) otherwise.
CellRef package_name_string(CellRef object);

}  // namespace korva
