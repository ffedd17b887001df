/*
 * Out-of-line parts of the class layout: the loop report, the bad-count error, and checked
 * conversions of a class's counts and of variable indexes to slot positions.
 */
#include "objects/class_layout.h"

#include "core/errors.h"

namespace korva {

void LoopCheck::report() const { error_with_arg("circular list", culprit_); }

void bad_instance_variable_count() { error_no_arg("bad value for instance variable count"); }

int first_own_index(CellRef k) {
    CellRef count = slot(k, class_slot::IvarCount);
    CellRef total = slot(k, class_slot::IvarTotal);
    if (!fixnump(count) || !fixnump(total)) bad_instance_variable_count();
    return fixnum_value(total) - fixnum_value(count);
}

int instance_slot(CellRef object, int index) {
    // Instance variable i lives in slot i + 1, and that slot must exist in the object.
    if (index < 0 || index + 1 >= slot_count(object)) bad_instance_variable_count();
    return index + 1;
}

}  // namespace korva
