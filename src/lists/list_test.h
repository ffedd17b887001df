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
    // Without a key, the EQ, EQL and EQUAL tests compare natively.
    NativeComparison compare = nullptr;

    // :TEST or :TEST-NOT, then (after whatever the caller reads between)
    // :KEY. The functions stay reachable: they are arguments in the caller's
    // ArgFrame, or the global definition of EQL.
    void take_test() { take_test_arg(&test, &is_test); }
    void take_key() {
        key = take_key_arg();
        compare = key == NIL ? native_comparison(test) : nullptr;
    }

    // (test item (key element)) agrees with the is-test flag.
    bool matches(CellRef item, CellRef element) const {
        if (compare) return compare(item, element) == is_test;
        return test_two(item, element, test, key) == is_test;
    }
    // The same with the key applied to both.
    bool matches_both(CellRef x, CellRef y) const {
        if (compare) return compare(x, y) == is_test;
        return test_two_keyed(x, y, test, key) == is_test;
    }
};

// Takes the keywords after the fixed arguments and ends the fetching.
ListTest take_list_test();
// x when the key is NIL, else (key x).
CellRef apply_key(CellRef key, CellRef x);

}  // namespace korva
