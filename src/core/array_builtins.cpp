// HASH, AREF, MAKE-ARRAY and VECTOR.
#include "core/arg_fetch.h"
#include "core/core_builtins.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "symbols/hashing.h"

namespace korva {

namespace {

// MAKE-ARRAY accepts sizes from 0 through this bound.
constexpr int32_t MaxArraySize = 65519;

// A list is counted only up to size + 1 elements, so a long or circular list stops early. For
// example, size 3 with five elements counts 4 and errors, and a dotted tail ends the count. A
// string fills the array with characters, and an array is copied slot by slot.
void fill_from_contents(CellRef array, CellRef contents, int size) {
    if (listp(contents)) {
        int n = 0;
        for (CellRef p = contents; consp(p) && n <= size; p = cdr(p)) ++n;
        if (n != size) error_no_arg("initial contents sequence wrong length");
        int i = 0;
        for (CellRef p = contents; i < size; p = cdr(p), ++i) set_slot(array, i, car(p));
    } else if (stringp(contents)) {
        if (string_length(contents) != size) error_no_arg("initial contents sequence wrong length");
        for (int i = 0; i < size; ++i)
            set_slot(array, i, make_character(static_cast<unsigned char>(string_text(contents)[i])));
    } else if (type_byte(contents) == Array) {
        if (slot_count(contents) != size) error_no_arg("initial contents sequence wrong length");
        for (int i = 0; i < size; ++i) set_slot(array, i, slot(contents, i));
    } else {
        bad_argument_type(contents);
    }
}

}  // namespace

CellRef lisp_hash() {
    CellRef key = next_arg();
    CellRef size = next_fixnum_arg();
    check_no_more_args();
    // The size must be positive: zero or a negative size is a bad argument.
    if (fixnum_value(size) <= 0) bad_argument_type(size);
    return make_integer(hash_object(key, fixnum_value(size)));
}

CellRef lisp_aref() {
    CellRef sequence = next_arg();
    CellRef index = next_fixnum_arg();
    check_no_more_args();
    int32_t i = fixnum_value(index);
    if (stringp(sequence)) {
        if (i < 0 || i >= string_length(sequence)) error_with_arg("string index out of bounds", index);
        return make_character(static_cast<unsigned char>(string_text(sequence)[i]));
    }
    if (type_byte(sequence) != Array) bad_argument_type(sequence);
    if (i < 0 || i >= slot_count(sequence)) error_with_arg("array index out of bounds", index);
    return slot(sequence, i);
}

CellRef lisp_make_array() {
    CellRef size_arg = next_fixnum_arg();
    int32_t size = fixnum_value(size_arg);
    if (size < 0 || size > MaxArraySize) error_with_arg("out of range", size_arg);
    CellRef contents = NIL, element = NIL;
    // When :INITIAL-CONTENTS is given, :INITIAL-ELEMENT is not taken. It then remains for
    // check_other_keys, which rejects it unless :ALLOW-OTHER-KEYS is true.
    bool has_contents = take_keyword_arg(sym::key_initial_contents, &contents);
    if (!has_contents) take_keyword_arg(sym::key_initial_element, &element);
    check_other_keys();
    // Both values are arguments, kept by the ArgFrame.
    Protected array(new_array(size));
    // A NIL value counts as absent, so the array keeps whatever new_array put in it.
    if (contents != NIL) {
        fill_from_contents(array, contents, size);
    } else if (element != NIL) {
        for (int i = 0; i < size; ++i) set_slot(array, i, element);
    }
    return array;
}

// Copies the arguments straight from the cursor after new_array, which is possible because they
// sit on the ArgStack. For example, (VECTOR 1 2 3) gives a three-slot array.
CellRef lisp_vector() {
    int n = args_remaining;
    CellRef array = new_array(n);
    for (int i = 0; i < n; ++i) set_slot(array, i, arg_cursor[i]);
    arg_cursor += n;
    args_remaining = 0;
    return array;
}

}  // namespace korva
