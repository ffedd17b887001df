// The core built-ins beside evaluation: macro expansion and the hooks, type
// predicates, equality, symbols, property lists, HASH and arrays.
#pragma once

#include "heap/cell.h"

namespace korva {

// Like every built-in declared here, these take no C++ parameters and return a CellRef.
CellRef lisp_macroexpand();
CellRef lisp_macroexpand_1();
CellRef lisp_evalhook();
CellRef lisp_applyhook();

CellRef lisp_atom();
CellRef lisp_symbolp();
CellRef lisp_numberp();
CellRef lisp_complexp();
CellRef lisp_integerp();
CellRef lisp_floatp();
CellRef lisp_rationalp();
CellRef lisp_characterp();
CellRef lisp_stringp();
CellRef lisp_arrayp();
CellRef lisp_streamp();
CellRef lisp_objectp();
CellRef lisp_null();
CellRef lisp_listp();
CellRef lisp_consp();
CellRef lisp_constantp();
CellRef lisp_specialp();
CellRef lisp_endp();
CellRef lisp_boundp();
CellRef lisp_fboundp();
CellRef lisp_open_stream_p();
CellRef lisp_input_stream_p();
CellRef lisp_output_stream_p();
CellRef lisp_numerator();
CellRef lisp_denominator();

// The equality built-ins, alongside the native eql and equal.
CellRef lisp_eq();
CellRef lisp_eql();
CellRef lisp_equal();

CellRef lisp_set();
CellRef lisp_mark_as_special();
CellRef lisp_gensym();
CellRef lisp_make_symbol();
CellRef lisp_intern();
CellRef lisp_symbol_name();
CellRef lisp_symbol_value();
CellRef lisp_symbol_function();
CellRef lisp_symbol_plist();
CellRef lisp_get();
CellRef lisp_getf();
CellRef lisp_putprop();
CellRef lisp_remprop();

// HASH sits with the array functions at the end of the list.
CellRef lisp_hash();
CellRef lisp_aref();
CellRef lisp_make_array();
CellRef lisp_vector();

}  // namespace korva
