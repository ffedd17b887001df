// The test-and-key protocol of the list, sequence and hash-table functions:
// :TEST or :TEST-NOT, then :KEY, then no other keys.
#pragma once

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "heap/cell.h"

namespace korva {

struct ListTest {
    CellRef test = NIL;
    bool is_test = true;
    CellRef key = NIL;

    // (test item (key element)) agrees with the is-test flag.
    bool matches(CellRef item, CellRef element) const { return test_two(item, element, test, key) == is_test; }
    // The same with the key applied to both.
    bool matches_both(CellRef x, CellRef y) const { return test_two_keyed(x, y, test, key) == is_test; }
};

// Takes the keywords after the fixed arguments and ends the fetching. The
// functions stay reachable: they are arguments in the caller's ArgFrame, or
// the global definition of EQL.
ListTest take_list_test();
// x when the key is NIL, else (key x).
CellRef apply_key(CellRef key, CellRef x);

}  // namespace korva
