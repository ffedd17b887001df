// The test-and-key protocol of the list, sequence and hash-table functions:
// :TEST or :TEST-NOT, then :KEY, then no other keys.
#pragma once

#include "core/arg_fetch.h"
#include "core/equality.h"
#include "heap/cell.h"

namespace korva {

struct ListTest {
    CellRef test = NIL;
    bool is_test = true;
    CellRef key = NIL;
    // The EQL test without a key compares natively, with no Lisp call.
    bool native_eql = false;

    // :TEST or :TEST-NOT, then (after whatever the caller reads between)
    // :KEY. The functions stay reachable: they are arguments in the caller's
    // ArgFrame, or the global definition of EQL.
    void take_test() { take_test_arg(&test, &is_test); }
    void take_key() {
        key = take_key_arg();
        native_eql = key == NIL && is_eql_function(test);
    }

    // (test item (key element)) agrees with the is-test flag.
    bool matches(CellRef item, CellRef element) const {
        if (native_eql) return eql(item, element) == is_test;
        return test_two(item, element, test, key) == is_test;
    }
    // The same with the key applied to both.
    bool matches_both(CellRef x, CellRef y) const {
        if (native_eql) return eql(x, y) == is_test;
        return test_two_keyed(x, y, test, key) == is_test;
    }
};

// Takes the keywords after the fixed arguments and ends the fetching.
ListTest take_list_test();
// x when the key is NIL, else (key x).
CellRef apply_key(CellRef key, CellRef x);

// Counted walks: more conses than cells in the heap means a circular list.
[[noreturn]] void circular_list();
long heap_cell_limit();
void count_cons(long& count, long limit);
// The number of conses of a list (a counted walk).
long counted_length(CellRef list);

}  // namespace korva
