// The string and character built-ins.
#pragma once

#include "heap/cell.h"

namespace korva {

// The _cs comparisons are case-sensitive. Each returns NIL, T (equality only) or a mismatch index
// into the first string.
CellRef lisp_string_equal_cs();       // STRING=
CellRef lisp_string_not_equal_cs();   // STRING/=
CellRef lisp_string_less_cs();        // STRING<
CellRef lisp_string_greater_cs();     // STRING>
CellRef lisp_string_not_greater_cs(); // STRING<=
CellRef lisp_string_not_less_cs();    // STRING>=
// The comparisons without _cs pass both strings' codes through fold_case before comparing.
CellRef lisp_string_equal();          // STRING-EQUAL
CellRef lisp_string_not_equal();      // STRING-NOT-EQUAL
CellRef lisp_string_lessp();          // STRING-LESSP
CellRef lisp_string_greaterp();       // STRING-GREATERP
CellRef lisp_string_not_greaterp();   // STRING-NOT-GREATERP
CellRef lisp_string_not_lessp();      // STRING-NOT-LESSP

// The STRING- forms return a changed copy of a string designator. The NSTRING- forms change their
// string argument in place.
CellRef lisp_string_upcase();
CellRef lisp_string_downcase();
CellRef lisp_string_capitalize();
CellRef lisp_nstring_upcase();
CellRef lisp_nstring_downcase();
CellRef lisp_nstring_capitalize();
// These three functions remove characters found in a bag string from one or both ends.
CellRef lisp_string_trim();
CellRef lisp_string_left_trim();
CellRef lisp_string_right_trim();
CellRef lisp_string();
CellRef lisp_char();

// These are the character built-ins.
CellRef lisp_char_int();
CellRef lisp_int_char();
CellRef lisp_char_code();
CellRef lisp_code_char();
CellRef lisp_digit_char();
CellRef lisp_digit_char_p();
CellRef lisp_upper_case_p();
CellRef lisp_lower_case_p();
CellRef lisp_both_case_p();
CellRef lisp_alpha_char_p();
CellRef lisp_alphanumericp();
CellRef lisp_char_upcase();
CellRef lisp_char_downcase();

// The CHAR comparisons use the same _cs naming as the string comparisons above.
CellRef lisp_char_equal_cs();         // CHAR=
CellRef lisp_char_not_equal_cs();     // CHAR/=
CellRef lisp_char_less_cs();          // CHAR<
CellRef lisp_char_greater_cs();       // CHAR>
CellRef lisp_char_not_greater_cs();   // CHAR<=
CellRef lisp_char_not_less_cs();      // CHAR>=
CellRef lisp_char_equal();            // CHAR-EQUAL
CellRef lisp_char_not_equal();        // CHAR-NOT-EQUAL
CellRef lisp_char_lessp();            // CHAR-LESSP
CellRef lisp_char_greaterp();         // CHAR-GREATERP
CellRef lisp_char_not_greaterp();     // CHAR-NOT-GREATERP
CellRef lisp_char_not_lessp();        // CHAR-NOT-LESSP

}  // namespace korva
