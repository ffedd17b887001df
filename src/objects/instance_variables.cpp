/*
 * Finds a variable for a method frame (object . class) by walking from the frame's class up its
 * superclass chain. In each class its own IVARS are checked first, naming a slot of the object,
 * then its CVARS, naming an element of that class's CVALS array; the first match wins. The result
 * is the owning object or array plus a slot index, so reading and writing share one walk.
 */
#include "objects/instance_variables.h"

#include "objects/class_layout.h"

namespace korva {

namespace {

struct VariablePlace {
    CellRef owner = NIL;  // NIL when not found
    int index = 0;
};

VariablePlace locate_variable(CellRef frame, CellRef symbol) {
    CellRef object = car(frame);
    LoopCheck chain(cdr(frame), cdr(frame));
    for (CellRef k = cdr(frame); is_class(k); k = superclass_of(k), chain.step(k)) {
        // Own variables are numbered from first_own_index(k), and instance_slot turns that number
        // into the object's slot.
        int index = first_own_index(k);
        LoopCheck ivars(k, slot(k, class_slot::Ivars));
        for (CellRef names = slot(k, class_slot::Ivars); consp(names); names = cdr(names), ++index, ivars.step(names))
            if (car(names) == symbol) return {object, instance_slot(object, index)};
        CellRef values = slot(k, class_slot::Cvals);
        int j = 0;
        LoopCheck cvars(k, slot(k, class_slot::Cvars));
        for (CellRef names = slot(k, class_slot::Cvars); consp(names); names = cdr(names), ++j, cvars.step(names)) {
            if (car(names) != symbol) continue;
            // A matching class variable whose CVALS is not an array, or whose position lies beyond
            // the array's end, is passed over and the search goes on.
            if (type_byte(values) == Array && j < slot_count(values)) return {values, j};
        }
    }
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
