#include "core/counted_walk.h"

#include "core/errors.h"

namespace korva {

void circular_list() { error_no_arg("circular list"); }

long counted_length(CellRef list) {
    ConsCount walk;
    for (CellRef p = list; consp(p); p = cdr(p)) walk.step();
    return walk.count();
}

bool memq(CellRef item, CellRef list) {
    CellRef slow = list;
    for (CellRef fast = list; consp(fast);) {
        if (car(fast) == item) return true;
        fast = cdr(fast);
        if (!consp(fast)) return false;
        if (car(fast) == item) return true;
        fast = cdr(fast);
        slow = cdr(slow);
        if (fast == slow) return false;
    }
    return false;
}

}  // namespace korva
