// The package built-ins. All are SUBRs except IN-PACKAGE, an FSUBR (its
// argument arrives unevaluated); FIND-SYMBOL sets the multiple values itself.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_make_package();               // MAKE-PACKAGE name &key :NICKNAMES :USE
CellRef lisp_in_package();                 // IN-PACKAGE name
CellRef lisp_export();                     // EXPORT symbols [package]
CellRef lisp_unexport();                   // UNEXPORT symbols [package]
CellRef lisp_import();                     // IMPORT symbols [package]
CellRef lisp_shadowing_import();           // SHADOWING-IMPORT symbols [package]
CellRef lisp_shadow();                     // SHADOW names [package]
CellRef lisp_use_package();                // USE-PACKAGE packages [package]
CellRef lisp_unuse_package();              // UNUSE-PACKAGE packages [package]
CellRef lisp_find_package();               // FIND-PACKAGE object
CellRef lisp_find_symbol();                // FIND-SYMBOL string [package]
CellRef lisp_package_use_list();           // PACKAGE-USE-LIST package
CellRef lisp_package_used_by_list();       // PACKAGE-USED-BY-LIST package
CellRef lisp_package_shadowing_symbols();  // PACKAGE-SHADOWING-SYMBOLS package
CellRef lisp_package_name();               // PACKAGE-NAME package
CellRef lisp_package_nicknames();          // PACKAGE-NICKNAMES package
CellRef lisp_package_obarray();            // PACKAGE-OBARRAY package [external-p]
CellRef lisp_package_valid_p();            // PACKAGE-VALID-P object
CellRef lisp_list_all_packages();          // LIST-ALL-PACKAGES
CellRef lisp_unintern();                   // UNINTERN symbol [package]
CellRef lisp_delete_package();             // DELETE-PACKAGE package
CellRef lisp_rename_package();             // RENAME-PACKAGE package new-name [nicknames]
CellRef lisp_find_all_symbols();           // FIND-ALL-SYMBOLS name
CellRef lisp_symbol_package();             // SYMBOL-PACKAGE symbol

}  // namespace korva
