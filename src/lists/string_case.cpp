// Case conversion of strings (copying and destructive), trimming, STRING and
// CHAR.
#include <cstring>
#include <string>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/string_bounds.h"
#include "lists/string_builtins.h"
#include "reader/char_classes.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

// Capitalize uppercases the first letter of each word and lowercases the rest.
enum class CaseChange { Up, Down, Capitalize };

// Only indices b.start to b.end - 1 change. Bytes are read as unsigned, so codes 128 to 255 stay
// positive for the case tables.
void change_case(char* text, StringBounds b, CaseChange change) {
    bool word_start = true;
    for (int i = b.start; i < b.end; ++i) {
        int code = static_cast<unsigned char>(text[i]);
        switch (change) {
            case CaseChange::Up: code = upcase_code(code); break;
            case CaseChange::Down: code = downcase_code(code); break;
            case CaseChange::Capitalize:
                // For example, "don'T wORK" becomes "Don'T Work": the apostrophe is not a letter,
                // so the "t" after it starts a new word.
                code = word_start ? upcase_code(code) : downcase_code(code);
                // Anything but a letter starts a new word.
                word_start = !is_letter(code);
                break;
        }
        text[i] = static_cast<char>(code);
    }
}

// The whole source is copied, including any part outside the bounds, and only the bounded part
// changes case.
CellRef copy_changing_case(CaseChange change) {
    // source stays protected while new_string allocates the copy.
    Protected source(next_string_designator_arg());
    StringBounds b = resolve_string_bounds(string_length(source), sym::key_start, sym::key_end);
    check_other_keys();
    int n = string_length(source);
    CellRef copy = new_string(n);
    std::memcpy(string_text(copy), string_text(source), static_cast<size_t>(n));
    // This writes the zero terminator after the n copied bytes.
    string_text(copy)[n] = 0;
    change_case(string_text(copy), b, change);
    return copy;
}

// Only a real string is taken, not a symbol designator, so a symbol's name is never changed in
// place.
CellRef change_case_in_place(CaseChange change) {
    CellRef string = next_string_arg();
    StringBounds b = resolve_string_bounds(string_length(string), sym::key_start, sym::key_end);
    check_other_keys();
    change_case(string_text(string), b, change);
    return string;
}

// The bag is any string designator, and each character of it is one byte to strip.
CellRef trim(bool left, bool right) {
    Protected bag(next_string_designator_arg());
    Protected string(next_string_designator_arg());
    check_no_more_args();
    std::string_view bag_text = string_view_of(bag);
    std::string_view text = string_view_of(string);
    size_t start = 0, end = text.size();
    // The start < end and end > start guards make a string made only of bag characters come out
    // empty. With bag " ", "  ab " gives "ab".
    if (left) {
        while (start < end && bag_text.find(text[start]) != std::string_view::npos) ++start;
    }
    if (right) {
        while (end > start && bag_text.find(text[end - 1]) != std::string_view::npos) --end;
    }
    // The kept text is copied out of the string's storage before make_string_from_text allocates.
    // A fresh string is returned even when nothing was trimmed.
    std::string kept(text.substr(start, end - start));
    return make_string_from_text(kept);
}

}  // namespace

CellRef lisp_string_upcase() { return copy_changing_case(CaseChange::Up); }
CellRef lisp_string_downcase() { return copy_changing_case(CaseChange::Down); }
CellRef lisp_string_capitalize() { return copy_changing_case(CaseChange::Capitalize); }
CellRef lisp_nstring_upcase() { return change_case_in_place(CaseChange::Up); }
CellRef lisp_nstring_downcase() { return change_case_in_place(CaseChange::Down); }
CellRef lisp_nstring_capitalize() { return change_case_in_place(CaseChange::Capitalize); }
CellRef lisp_string_trim() { return trim(true, true); }
CellRef lisp_string_left_trim() { return trim(true, false); }
CellRef lisp_string_right_trim() { return trim(false, true); }

CellRef lisp_string() {
    CellRef x = next_arg();
    check_no_more_args();
    switch (type_byte(x)) {
        // A string argument is returned as the same object, not a copy.
        case String: return x;
        case Symbol: return symbol_name(x);
        case Character:
        case Fixnum: {
            // A zero-terminated text of one byte: code 0 gives the empty string.
            int code = (type_byte(x) == Character ? character_code(x) : fixnum_value(x)) & 255;
            char text[2] = {static_cast<char>(code), 0};
            return make_string_from_text(text);
        }
        default: bad_argument_type(x);
    }
}

CellRef lisp_char() {
    CellRef string = next_string_arg();
    CellRef index = next_fixnum_arg();
    check_no_more_args();
    int32_t i = fixnum_value(index);
    // Valid indices are 0 to length - 1. For a string of length 3, index 3 is an error.
    if (i < 0 || i >= string_length(string)) error_with_arg("index out of range", index);
    return make_character(static_cast<unsigned char>(string_text(string)[i]));
}

}  // namespace korva
