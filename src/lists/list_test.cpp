#include "lists/list_test.h"

#include "core/errors.h"
#include "heap/cell_store.h"

namespace korva {

ListTest take_list_test() {
    ListTest t;
    t.take_test();
    t.take_key();
    check_other_keys();
    return t;
}

CellRef apply_key(CellRef key, CellRef x) { return key == NIL ? x : call_with_one_arg(key, x); }

void circular_list() { error_no_arg("circular list"); }

long heap_cell_limit() { return heap.total_cells; }

long counted_length(CellRef list) {
    long count = 0, limit = heap_cell_limit();
    for (CellRef p = list; consp(p); p = cdr(p)) count_cons(count, limit);
    return count;
}

}  // namespace korva
