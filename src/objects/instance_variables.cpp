#include "objects/instance_variables.h"

#include "core/errors.h"
#include "objects/class_layout.h"

namespace korva {

namespace {

struct VariablePlace {
    CellRef owner = NIL;  // NIL when not found
    int index = 0;
};

[[noreturn]] void bad_ivar_count() { error_no_arg("bad value for instance variable count"); }

// The index of the class's first own instance variable.
int first_own_index(CellRef k) {
    CellRef count = slot(k, class_slot::IvarCount);
    CellRef total = slot(k, class_slot::IvarTotal);
    if (!fixnump(count) || !fixnump(total)) bad_ivar_count();
    return fixnum_value(total) - fixnum_value(count);
}

VariablePlace locate_variable(CellRef frame, CellRef symbol) {
    CellRef object = car(frame);
    LoopCheck chain(cdr(frame), cdr(frame));
    for (CellRef k = cdr(frame); is_class(k); k = superclass_of(k), chain.step(k)) {
        int index = first_own_index(k);
        LoopCheck ivars(k, slot(k, class_slot::Ivars));
        for (CellRef names = slot(k, class_slot::Ivars); consp(names); names = cdr(names), ++index, ivars.step(names)) {
            if (car(names) != symbol) continue;
            // A class edited by a method could name a slot the object lacks.
            if (index < 0 || index + 1 >= slot_count(object)) bad_ivar_count();
            return {object, index + 1};
        }
        CellRef values = slot(k, class_slot::Cvals);
        int j = 0;
        LoopCheck cvars(k, slot(k, class_slot::Cvars));
        for (CellRef names = slot(k, class_slot::Cvars); consp(names); names = cdr(names), ++j, cvars.step(names)) {
            if (car(names) != symbol) continue;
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
