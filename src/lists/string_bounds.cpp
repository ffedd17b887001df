/*
 * Reads string-designator arguments and turns a pair of :start/:end keywords into a range checked
 * against a string's length. resolve_string_bounds reads the keywords from the same argument
 * cursor as the positional readers, and fold_case is the case folding used by the case-insensitive
 * comparisons.
 */
#include "lists/string_bounds.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "heap/constructors.h"
#include "reader/char_classes.h"
#include "symbols/symbol.h"

namespace korva {

CellRef next_string_designator_arg() {
    // The argument is inspected before it is consumed. A symbol is consumed here and its name
    // returned, and anything else goes to next_string_arg.
    if (args_remaining < 1) error_no_arg("too few arguments");
    CellRef arg = *arg_cursor;
    if (type_byte(arg) == Symbol) {
        next_arg();
        return symbol_name(arg);
    }
    return next_string_arg();
}

namespace {

int bound_value(CellRef bound, int length) {
    if (type_byte(bound) != Fixnum) bad_argument_type(bound);
    int32_t v = fixnum_value(bound);
    // The length itself is allowed, so it can serve as an end. With length 5, 5 passes and 6 is an
    // error.
    if (v < 0 || v > length) error_with_arg("string index out of bounds", bound);
    return v;
}

}  // namespace

StringBounds resolve_string_bounds(int length, CellRef start_keyword, CellRef end_keyword) {
    StringBounds b{0, length};
    CellRef value = NIL;
    if (take_keyword_arg(start_keyword, &value)) b.start = bound_value(value, length);
    // This saves the start argument before value is reused, so the error below names it. It is NIL
    // when :start was absent.
    CellRef start_value = value;
    // An :end of NIL leaves the end at the full length.
    if (take_keyword_arg(end_keyword, &value) && value != NIL) b.end = bound_value(value, length);
    // For example, with length 5, :start 4 and :end 2 are reported with 4.
    if (b.end < b.start) error_with_arg("starting index error", start_value);
    return b;
}

int fold_case(int code) { return downcase_code(code); }

}  // namespace korva
