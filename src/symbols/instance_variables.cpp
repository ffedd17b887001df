/*
 * Finds an instance or class variable from a frame whose car is the object and whose cdr is its
 * class. locate_variable walks that class and its superclass chain and returns the owning cell and
 * slot. The get and set entry points both use that place.
 */
#include "symbols/instance_variables.h"

#include "core/errors.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

// Instance variables of a class object (its slot numbers).
constexpr int ClassIvarsSlot = 2;
constexpr int ClassCvarsSlot = 3;
constexpr int ClassCvalsSlot = 4;
constexpr int ClassSuperclassSlot = 5;
constexpr int ClassIvarCountSlot = 6;
constexpr int ClassIvarTotalSlot = 7;

struct VariablePlace {
    CellRef owner = NIL;  // NIL when not found
    int index = 0;
};

[[noreturn]] void bad_ivar_count() { error_no_arg("bad value for instance variable count"); }

VariablePlace locate_variable(CellRef frame, CellRef symbol) {
    CellRef object = car(frame);
    // The walk ends at the first superclass slot that does not hold an Object, so a NIL superclass
    // ends it.
    for (CellRef k = cdr(frame); type_byte(k) == Object; k = slot(k, ClassSuperclassSlot)) {
        if (slot_count(k) <= ClassIvarTotalSlot) bad_ivar_count();
        CellRef count = slot(k, ClassIvarCountSlot);
        CellRef total = slot(k, ClassIvarTotalSlot);
        if (!fixnump(count) || !fixnump(total)) bad_ivar_count();
        // A class's own instance variables follow those of its superclasses. With total 5 and
        // count 2, its names get indices 3 and 4 and are read from object slots 4 and 5, one past
        // the index.
        int index = fixnum_value(total) - fixnum_value(count);
        for (CellRef names = slot(k, ClassIvarsSlot); consp(names); names = cdr(names), ++index) {
            if (car(names) != symbol) continue;
            // A class edited by hand could name a slot the object lacks.
            if (index < 0 || index + 1 >= slot_count(object)) bad_ivar_count();
            return {object, index + 1};
        }
        CellRef values = slot(k, ClassCvalsSlot);
        int j = 0;
        for (CellRef names = slot(k, ClassCvarsSlot); consp(names); names = cdr(names), ++j) {
            if (car(names) != symbol) continue;
            // A class variable lives in the class's value ARRAY at the position of its name. If
            // that position is missing, the name is passed over and the search goes on.
            if (type_byte(values) == Array && j < slot_count(values)) return {values, j};
        }
    }
    // An owner of NIL tells both callers that no variable of that name was found.
    return {};
}

}  // namespace

bool find_instance_variable(CellRef frame, CellRef symbol, CellRef* value) {
    VariablePlace place = locate_variable(frame, symbol);
    if (place.owner == NIL) return false;
    *value = slot(place.owner, place.index);
    return true;
}

bool set_instance_variable(CellRef frame, CellRef symbol, CellRef value) {
    VariablePlace place = locate_variable(frame, symbol);
    if (place.owner == NIL) return false;
    set_slot(place.owner, place.index, value);
    return true;
}

}  // namespace korva
