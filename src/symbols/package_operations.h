// The operations on package membership. Each does nothing where KEYWORD is
// concerned, since its one table holds every keyword as external.
#pragma once

#include <string_view>

#include "heap/cell.h"

namespace korva {

// Makes the symbol present (internal) in the package; a different accessible
// symbol of that name is a continuable "name conflict" ("try importing again").
void pkg_import(CellRef symbol, CellRef package);
// Makes an accessible symbol external; "symbol not accessible" otherwise.
void pkg_export(CellRef symbol, CellRef package);
// Moves an external symbol back to the internal table.
void pkg_unexport(CellRef symbol, CellRef package);
// Removes a present symbol; false when it is not present in the package.
bool pkg_unintern(CellRef symbol, CellRef package);
// Makes the present symbol of that name (or a new internal one) shadowing.
void pkg_shadow(std::string_view name, CellRef package);
// Replaces a present symbol of the same name by this one, and makes it shadowing.
void pkg_shadowing_import(CellRef symbol, CellRef package);
// The user package inherits the externals of the used one.
void pkg_use(CellRef used, CellRef user);
void pkg_unuse(CellRef used, CellRef user);
// Empties and unnames a package and drops it from the package list; false
// (nothing done) for KORVA and KEYWORD.
bool delete_package(CellRef package);

}  // namespace korva
