/*
 * Implements eql by comparing identity, then type bytes and numeric contents. equal walks conses
 * by recursion on cars and a loop on cdrs that a ConsCount bounds, and compares strings by length
 * and bytes.
 */
#include "core/equality.h"

#include <cstring>

#include "core/counted_walk.h"
#include "core/native_stack.h"
#include "heap/vector_space.h"

namespace korva {

bool eql(CellRef a, CellRef b) {
    if (a == b) return true;
    uint8_t type = type_byte(a);
    if (type != type_byte(b)) return false;
    switch (type) {
        case Fixnum: return fixnum_value(a) == fixnum_value(b);
        case Flonum: return flonum_value(a) == flonum_value(b);
        case Complex: {
            CellRef ra = slot(a, 0), rb = slot(b, 0);
            // The real parts decide the representation, and both parts of a complex are read with
            // it.
            if (type_byte(ra) != type_byte(rb)) return false;
            if (type_byte(ra) == Fixnum) {
                return fixnum_value(ra) == fixnum_value(rb) && fixnum_value(slot(a, 1)) == fixnum_value(slot(b, 1));
            }
            return flonum_value(ra) == flonum_value(rb) && flonum_value(slot(a, 1)) == flonum_value(slot(b, 1));
        }
        default: return false;
    }
}

namespace {

bool same_string(CellRef a, CellRef b) {
    int n = string_length(a);
    return n == string_length(b) && std::memcmp(string_text(a), string_text(b), static_cast<size_t>(n)) == 0;
}

}  // namespace

bool equal(CellRef a, CellRef b) {
    ConsCount walk;
    for (;;) {
        if (a == b) return true;
        // a == b is already false here, so NIL matches only itself.
        if (a == NIL) return false;
        uint8_t type = type_byte(a);
        if (type != Cons) {
            // Strings compare by content; other atoms fall back to eql.
            if (type == String) return type_byte(b) == String && same_string(a, b);
            return eql(a, b);
        }
        if (type_byte(b) != Cons) return false;
        // Only the recursion on the car needs the native stack check; cdrs are followed in the
        // loop and counted by walk.
        check_native_stack();
        if (!equal(car(a), car(b))) return false;
        walk.step();
        a = cdr(a);
        b = cdr(b);
    }
}

}  // namespace korva
