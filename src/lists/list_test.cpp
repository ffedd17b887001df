#include "lists/list_test.h"

namespace korva {

ListTest take_list_test() {
    ListTest t;
    take_test_arg(&t.test, &t.is_test);
    t.key = take_key_arg();
    check_other_keys();
    return t;
}

CellRef apply_key(CellRef key, CellRef x) { return key == NIL ? x : call_with_one_arg(key, x); }

}  // namespace korva
