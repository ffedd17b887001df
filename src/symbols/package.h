// PACKAGE cells and the handles of the initial packages.
//
// A package has six slots: the internal and the external table (ARRAYs of
// 199 buckets, each a list of symbols, newest first), the shadowing list,
// the use list (most recently added first), the used-by list, and the names
// (the name first, then the nicknames; NIL once the package is deleted).
// KEYWORD's two tables are one and the same ARRAY.
#pragma once

#include "core/system_symbols.h"

#include "heap/cell.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

enum PackageSlot : int {
    PackageInternalSlot = 0,
    PackageExternalSlot = 1,
    PackageShadowingSlot = 2,
    PackageUseSlot = 3,
    PackageUsedBySlot = 4,
    PackageNamesSlot = 5,
};

// Handles kept by the symbol subsystem, set by create_initial_packages (or
// find_initial_packages after a workspace restore); NIL before. KORVA and
// KEYWORD can never be deleted; UserPackage becomes NIL if USER is.
extern CellRef KorvaPackage;
extern CellRef KeywordPackage;
extern CellRef UserPackage;
// The symbol *PACKAGE*, whose value is the current package.
inline CellRef& PackageSymbol = sym::package;

inline CellRef current_package() { return slot(PackageSymbol, 0); }
inline CellRef package_names(CellRef package) { return slot(package, PackageNamesSlot); }
inline bool is_live_package(CellRef object) { return type_byte(object) == Package && package_names(object) != NIL; }

}  // namespace korva
