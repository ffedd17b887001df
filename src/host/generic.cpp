/*
 * Implements GENERIC by dispatching on the cell's type: conses and unnamed streams get a fresh
 * cons with the same car and cdr, numbers and characters come back unchanged, strings get a new
 * string with the same text, and vector-like objects have their slots copied into a new array.
 */
#include "host/generic.h"

#include <cstring>

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

CellRef copy_string(CellRef string) {
    // The source stays protected across the allocation and is read through that holder afterwards.
    Protected source(string);
    CellRef result = new_string(string_length(source));
    std::memcpy(string_text(result), string_text(source), static_cast<size_t>(string_length(source)));
    return result;
}

CellRef slots_as_array(CellRef object) {
    Protected source(object);
    CellRef result = new_array(slot_count(source));
    // Slots are copied one level deep: the new array shares the very objects the slots held.
    for (int i = 0; i < slot_count(source); ++i) set_slot(result, i, slot(source, i));
    return result;
}

}  // namespace

CellRef lisp_generic() {
    CellRef object = next_arg();
    check_no_more_args();
    switch (type_of_cell(object)) {
        case Cons:
        // Only the first cons is new; the car and cdr are shared with the original.
        case UnnamedStream: return make_cons(car(object), cdr(object));
        case Fixnum:
        case Flonum:
        case Character:
        case Ratio: return object;
        case String: return copy_string(object);
        case Symbol:
        case Object:
        case Array:
        case Closure:
        case Struct:
        case Complex:
        case Package: return slots_as_array(object);
        // Any other type signals a bad argument.
        default: bad_argument_type(object);
    }
}

}  // namespace korva
