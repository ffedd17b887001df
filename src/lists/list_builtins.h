// The list built-ins.
#pragma once

#include "heap/cell.h"

namespace korva {

// These built-ins take no C++ parameters; the ones shown fetch their arguments with next_arg and
// related calls, and return one CellRef.
CellRef lisp_car();
CellRef lisp_cdr();
CellRef lisp_caar();
CellRef lisp_cadr();
CellRef lisp_cdar();
CellRef lisp_cddr();
CellRef lisp_caaar();
CellRef lisp_caadr();
CellRef lisp_cadar();
CellRef lisp_caddr();
CellRef lisp_cdaar();
CellRef lisp_cdadr();
CellRef lisp_cddar();
CellRef lisp_cdddr();
CellRef lisp_caaaar();
CellRef lisp_caaadr();
CellRef lisp_caadar();
CellRef lisp_caaddr();
CellRef lisp_cadaar();
CellRef lisp_cadadr();
CellRef lisp_caddar();
CellRef lisp_cadddr();
CellRef lisp_cdaaar();
CellRef lisp_cdaadr();
CellRef lisp_cdadar();
CellRef lisp_cdaddr();
CellRef lisp_cddaar();
CellRef lisp_cddadr();
CellRef lisp_cdddar();
CellRef lisp_cddddr();

CellRef lisp_cons();
CellRef lisp_list();
CellRef lisp_list_star();
// APPEND copies all its arguments but the last, while NCONC links its arguments destructively by
// setting the final cdr of each.
CellRef lisp_append();
CellRef lisp_butlast();
CellRef lisp_last();
CellRef lisp_nth();
CellRef lisp_nthcdr();
CellRef lisp_length();
CellRef lisp_list_length();
CellRef lisp_rplaca();
CellRef lisp_rplacd();
CellRef lisp_nconc();

// These take :TEST or :TEST-NOT, then :KEY, through take_list_test; the set operations apply the
// key to both sides of each comparison.
CellRef lisp_member();
CellRef lisp_assoc();
CellRef lisp_adjoin();
CellRef lisp_union();
CellRef lisp_intersection();
CellRef lisp_set_difference();
CellRef lisp_subsetp();

CellRef lisp_subst();
CellRef lisp_sublis();
CellRef lisp_nsubst();
CellRef lisp_nsubst_if();
CellRef lisp_nsubst_if_not();
CellRef lisp_nsublis();

// MAPC and MAPL return their first list, MAPCAR and MAPLIST collect the results, and MAPCAN and
// MAPCON join them destructively.
CellRef lisp_mapc();
CellRef lisp_mapcar();
CellRef lisp_mapl();
CellRef lisp_maplist();
CellRef lisp_mapcan();
CellRef lisp_mapcon();

CellRef lisp_sort();

}  // namespace korva
