/*
 * Implements COERCE. coerce_object returns the object itself for the type T, or when its
 * list-aware type already equals the target. Otherwise convert dispatches on target, then source,
 * and any pair it does not handle, or an unknown type name, signals "illegal coersion" with the
 * object. The helpers build fresh lists, arrays or strings, holding the source and result in
 * Protected across allocations.
 */
#include "host/coerce.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/type_names.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/sequence.h"

namespace korva {

namespace {

[[noreturn]] void illegal_coersion(CellRef object) { error_with_arg("illegal coersion", object); }

// Builds from the last character so each cons prepends in order. The text pointer is fetched again
// on each step because allocation may compact vector space and move the string's block.
CellRef list_from_string(CellRef string) {
    Protected text(string), result;
    for (int i = string_length(text) - 1; i >= 0; --i)
        result = make_cons(make_character(static_cast<unsigned char>(string_text(text)[i])), result);
    return result;
}

CellRef list_from_array(CellRef array) {
    Protected source(array), result;
    for (int i = slot_count(source) - 1; i >= 0; --i) result = make_cons(slot(source, i), result);
    return result;
}

// The result's slots are reached through set_slot after each allocation, for the same reason.
CellRef array_from_string(CellRef string) {
    Protected text(string);
    Protected result(new_array(string_length(text)));
    for (int i = 0; i < string_length(text); ++i)
        set_slot(result, i, make_character(static_cast<unsigned char>(string_text(text)[i])));
    return result;
}

// The array's size comes from sequence_length, and the walk stops at the first non-cons.
CellRef array_from_list(CellRef list) {
    Protected source(list);
    CellRef result = new_array(sequence_length(source));
    int i = 0;
    for (CellRef rest = source; consp(rest); rest = cdr(rest)) set_slot(result, i++, car(rest));
    return result;
}

// The string has one character per element; a non-NIL result from store_characters means some
// element could not be stored, and that is an error naming the whole sequence.
CellRef string_from_elements(CellRef elements) {
    Protected source(elements);
    Protected result(new_vector_like(String, sequence_length(source)));
    if (store_characters(source, string_text(result)) != NIL) error_with_arg("can't make into string", source);
    return result;
}

// Accepts a fixnum 0..255, a one-character string, or a symbol whose name (slot 3) is one
// character; anything else is illegal.
CellRef character_from(CellRef object) {
    switch (type_of_cell(object)) {
        case Fixnum:
            if (fixnum_value(object) < 0 || fixnum_value(object) > 255) illegal_coersion(object);
            return make_character(fixnum_value(object));
        case String:
            if (string_length(object) != 1) illegal_coersion(object);
            return make_character(static_cast<unsigned char>(string_text(object)[0]));
        case Symbol: {
            CellRef name = slot(object, 3);
            if (string_length(name) != 1) illegal_coersion(object);
            return make_character(static_cast<unsigned char>(string_text(name)[0]));
        }
        default: illegal_coersion(object);
    }
}

double real_value(CellRef number) {
    switch (type_of_cell(number)) {
        case Fixnum: return fixnum_value(number);
        // A ratio is divided in double: 1/3 gives 0.333....
        case Ratio: return static_cast<double>(ratio_numerator(number)) / ratio_denominator(number);
        // Every other type is read as a flonum; callers pass only Fixnum, Ratio or Flonum.
        default: return flonum_value(number);
    }
}

CellRef convert(CellRef object, CellType target) {
    CellType source = list_aware_type(object);
    switch (target) {
        case Cons:
            if (source == String) return list_from_string(object);
            if (source == Array) return list_from_array(object);
            break;
        case Flonum:
            if (source == Fixnum || source == Ratio) return make_flonum(real_value(object));
            break;
        case String:
            if (source == Cons || source == Array) return string_from_elements(object);
            break;
        case Character: return character_from(object);
        case Array:
            if (source == String) return array_from_string(object);
            if (source == Cons) return array_from_list(object);
            break;
        case Complex:
            // A fixnum is returned unchanged as a complex; a ratio or flonum gets an imaginary
            // part of 0.0.
            if (source == Fixnum) return object;
            if (source == Ratio || source == Flonum) return make_float_complex(real_value(object), 0.0);
            break;
        default: break;
    }
    illegal_coersion(object);
}

}  // namespace

CellRef coerce_object(CellRef object, CellRef type_name) {
    if (type_name == sym::t) return object;
    CellType target;
    if (!type_code_named(type_name, &target)) illegal_coersion(object);
    if (list_aware_type(object) == target) return object;
    return convert(object, target);
}

CellRef lisp_coerce() {
    CellRef object = next_arg();
    CellRef type_name = next_arg();
    check_no_more_args();
    return coerce_object(object, type_name);
}

}  // namespace korva
