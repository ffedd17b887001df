/*
 * Reads the test-and-key keywords of a list built-in, and applies an optional :KEY function to one
 * value.
 */
#include "lists/list_test.h"

namespace korva {

ListTest take_list_test() {
    ListTest t;
    t.take_test();
    t.take_key();
    check_other_keys();
    return t;
}

CellRef apply_key(CellRef key, CellRef x) { return key == NIL ? x : call_with_one_arg(key, x); }

}  // namespace korva
