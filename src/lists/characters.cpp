// Character codes, classes, case and the twelve character comparisons.
#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/string_bounds.h"
#include "lists/string_builtins.h"
#include "reader/char_classes.h"

namespace korva {

namespace {

CellRef truth(bool b) { return b ? sym::t : NIL; }

int single_character_code() {
    CellRef c = next_character_arg();
    check_no_more_args();
    return character_code(c);
}

int32_t single_fixnum() {
    CellRef n = next_fixnum_arg();
    check_no_more_args();
    return fixnum_value(n);
}

bool is_digit(int code) { return code >= '0' && code <= '9'; }

enum class Relation { Equal, NotEqual, Less, Greater, NotGreater, NotLess };

// The final return is reached only for a value outside the six enumerators.
bool related(Relation r, int a, int b) {
    switch (r) {
        case Relation::Equal: return a == b;
        case Relation::NotEqual: return a != b;
        case Relation::Less: return a < b;
        case Relation::Greater: return a > b;
        case Relation::NotGreater: return a <= b;
        case Relation::NotLess: return a >= b;
    }
    return false;
}

// Each argument against its predecessor; the rest is left unread at the
// first failure.
CellRef compare_characters(Relation r, bool fold) {
    // At least one character is required, and a single one gives T. Because unread arguments are
    // skipped after a failure, (char< #\b #\a 5) gives NIL with no type error. Each character is
    // tested only against its predecessor, so (char/= #\a #\b #\a) gives T.
    int previous = character_code(next_character_arg());
    if (fold) previous = fold_case(previous);
    while (more_args()) {
        int code = character_code(next_character_arg());
        if (fold) code = fold_case(code);
        if (!related(r, previous, code)) {
            arg_cursor += args_remaining;
            args_remaining = 0;
            return NIL;
        }
        previous = code;
    }
    return sym::t;
}

}  // namespace

CellRef lisp_char_int() { return make_integer(single_character_code()); }

CellRef lisp_int_char() {
    // The code is cut to 16 bits, so -1 becomes 65535.
    int code = static_cast<uint16_t>(single_fixnum());
    return make_character(code);
}

// Only the low seven bits are kept: a code of 200 gives 72.
CellRef lisp_char_code() { return make_integer(single_character_code() & 127); }

CellRef lisp_code_char() {
    int32_t n = single_fixnum();
    // A number outside 0 to 127 gives NIL, not an error.
    return n >= 0 && n <= 127 ? make_character(n) : NIL;
}

CellRef lisp_digit_char() {
    int32_t n = single_fixnum();
    // Only base-ten digits are made; 10 or more gives NIL.
    return n >= 0 && n <= 9 ? make_character('0' + n) : NIL;
}

CellRef lisp_digit_char_p() {
    int code = single_character_code();
    return is_digit(code) ? make_integer(code - '0') : NIL;
}

// The code is cut to its low eight bits before it indexes CharClassTable.
CellRef lisp_upper_case_p() { return truth(CharClassTable[single_character_code() & 255] & UpperCaseBit); }
CellRef lisp_lower_case_p() { return truth(CharClassTable[single_character_code() & 255] & LowerCaseBit); }
// True for an upper-case letter or for a character marked as having an upper-case partner.
CellRef lisp_both_case_p() {
    return truth(CharClassTable[single_character_code() & 255] & (UpperCaseBit | HasUpperPartner));
}
CellRef lisp_alpha_char_p() { return truth(is_letter(single_character_code())); }
CellRef lisp_alphanumericp() {
    int code = single_character_code();
    return truth(is_letter(code) || is_digit(code));
}
CellRef lisp_char_upcase() { return make_character(upcase_code(single_character_code())); }
CellRef lisp_char_downcase() { return make_character(downcase_code(single_character_code())); }

// The _cs forms compare codes as they are; the others apply fold_case to both sides first.
CellRef lisp_char_equal_cs() { return compare_characters(Relation::Equal, false); }
CellRef lisp_char_not_equal_cs() { return compare_characters(Relation::NotEqual, false); }
CellRef lisp_char_less_cs() { return compare_characters(Relation::Less, false); }
CellRef lisp_char_greater_cs() { return compare_characters(Relation::Greater, false); }
CellRef lisp_char_not_greater_cs() { return compare_characters(Relation::NotGreater, false); }
CellRef lisp_char_not_less_cs() { return compare_characters(Relation::NotLess, false); }
CellRef lisp_char_equal() { return compare_characters(Relation::Equal, true); }
CellRef lisp_char_not_equal() { return compare_characters(Relation::NotEqual, true); }
CellRef lisp_char_lessp() { return compare_characters(Relation::Less, true); }
CellRef lisp_char_greaterp() { return compare_characters(Relation::Greater, true); }
CellRef lisp_char_not_greaterp() { return compare_characters(Relation::NotGreater, true); }
CellRef lisp_char_not_lessp() { return compare_characters(Relation::NotLess, true); }

}  // namespace korva
