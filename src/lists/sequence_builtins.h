// The sequence built-ins: functions that work alike on lists, strings and
// arrays.
#pragma once

#include "heap/cell.h"

namespace korva {

// Where a sequence is expected, these accept NIL, a list, a string or an array; any other value
// gives "bad argument type".
CellRef lisp_elt();
CellRef lisp_subseq();
CellRef lisp_reverse();
CellRef lisp_nreverse();
CellRef lisp_concatenate();

// MAP, MAP-INTO and the four predicates walk their sequences in step and stop with the shortest;
// REDUCE also reads :INITIAL-VALUE, :START and :END.
CellRef lisp_map();
CellRef lisp_map_into();
CellRef lisp_every();
CellRef lisp_some();
CellRef lisp_notany();
CellRef lisp_notevery();
CellRef lisp_reduce();

// REMOVE builds new storage, while DELETE unlinks list conses or moves elements within the vector
// itself.
CellRef lisp_remove();
CellRef lisp_remove_if();
CellRef lisp_remove_if_not();
CellRef lisp_delete();
CellRef lisp_delete_if();
CellRef lisp_delete_if_not();
CellRef lisp_remove_duplicates();

CellRef lisp_count();
CellRef lisp_count_if();
CellRef lisp_count_if_not();
CellRef lisp_find();
CellRef lisp_find_if();
CellRef lisp_find_if_not();
CellRef lisp_position();
CellRef lisp_position_if();
CellRef lisp_position_if_not();
CellRef lisp_search();

}  // namespace korva
