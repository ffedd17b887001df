/*
 * Holds the helpers that the sequence built-ins share. Strings and arrays report their length
 * directly, while lists are walked and counted. The remaining arguments are taken as one block,
 * and strings or arrays are created, copied or filled from character lists. :START/:END keywords
 * and result-type symbols are turned into plain values.
 */
#include "lists/sequence.h"

#include <cstring>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/list_test.h"

namespace korva {

void too_long_to_process() { error_no_arg("too long to process"); }

void check_sequence(CellRef x) {
    if (!is_sequence(x)) bad_argument_type(x);
}

int sequence_length(CellRef sequence) {
    switch (type_byte(sequence)) {
        case String: return string_length(sequence);
        case Array: return slot_count(sequence);
        default: break;
    }
    check_sequence(sequence);
    int n = 0;
    for (CellRef p = sequence; consp(p); p = cdr(p))
        if (++n > LongestSequence) too_long_to_process();
    return n;
}

RemainingArgs take_remaining_args() {
    RemainingArgs args{arg_cursor, args_remaining};
    // The cursor is moved past the block and the count is zeroed, so later fetches see no
    // arguments.
    arg_cursor += args_remaining;
    args_remaining = 0;
    return args;
}

CellRef new_vector_like(CellType type, int n) {
    if (type != String) return new_array(n);
    CellRef string = new_string(n);
    // n+1 zeros are written, so the text stays terminated even if fewer than n characters are
    // stored later.
    std::memset(string_text(string), 0, static_cast<size_t>(n) + 1);
    return string;
}

CellRef copy_range(CellRef sequence, int start, int end) {
    Protected source(sequence);
    CellType type = vector_type(sequence);
    CellRef copy = new_vector_like(type, end - start);
    if (type == String)
        std::memcpy(string_text(copy), string_text(source) + start, static_cast<size_t>(end - start));
    else
        std::memcpy(slots_of(copy), slots_of(source) + start, static_cast<size_t>(end - start) * sizeof(CellRef));
    return copy;
}

CellRef store_characters(CellRef elements, char* text) {
    if (type_byte(elements) == Array) {
        int n = slot_count(elements);
        for (int i = 0; i < n; ++i) {
            CellRef element = slot(elements, i);
            // For an array, the whole array is returned as the place of the bad element.
            if (type_byte(element) != Character) return elements;
            *text++ = static_cast<char>(character_code(element));
        }
        return NIL;
    }
    for (CellRef p = elements; consp(p); p = cdr(p)) {
        // For a list, the tail that begins at the first non-character is returned.
        if (type_byte(car(p)) != Character) return p;
        *text++ = static_cast<char>(character_code(car(p)));
    }
    return NIL;
}

namespace {

int bound_value(CellRef bound, int low, int high) {
    if (type_byte(bound) != Fixnum) bad_argument_type(bound);
    int32_t v = fixnum_value(bound);
    // For example, with n = 5, a bound of 6 or -1 gives "range error".
    if (v < low || v > high) error_with_arg("range error", bound);
    return v;
}

}  // namespace

Bounds resolve_bounds(int n, CellRef start_keyword, CellRef end_keyword) {
    Bounds b{0, n};
    CellRef value = NIL;
    if (take_keyword_arg(start_keyword, &value)) b.start = bound_value(value, 0, n);
    // An :END of NIL keeps end = n, and the lower limit b.start makes end fall below start an
    // error.
    if (take_keyword_arg(end_keyword, &value) && value != NIL) b.end = bound_value(value, b.start, n);
    return b;
}

ResultType resolve_result_type(CellRef type, bool nil_allowed) {
    if (type == NIL && nil_allowed) return ResultType::None;
    if (type == sym::list_symbol || type == sym::cons) return ResultType::List;
    if (type == sym::string_symbol) return ResultType::String;
    if (type == sym::array) return ResultType::Array;
    error_with_arg("invalid result type", type);
}

}  // namespace korva
