// The test-and-key protocol of the list, sequence and hash-table functions:
// :TEST or :TEST-NOT, then :KEY, then no other keys.
#pragma once

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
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

// Paired walks: the first tail of the list whose car satisfies `hit`, or
// NIL; a fast pointer two conses ahead meeting the slow one means a circular
// list, which ends the walk quietly.
template <typename Hit>
CellRef find_tail(CellRef list, Hit hit) {
    Protected fast(list), slow(list);
    while (consp(fast)) {
        if (hit(car(fast))) return fast;
        fast = cdr(fast);
        if (!consp(fast)) break;
        if (hit(car(fast))) return fast;
        fast = cdr(fast);
        slow = cdr(slow);
        if (fast == slow) return NIL;
    }
    return NIL;
}

// Counted walks: more conses than cells in the heap means a circular list.
[[noreturn]] void circular_list();
long heap_cell_limit();
void count_cons(long& count, long limit);
// The number of conses of a list (a counted walk).
long counted_length(CellRef list);

}  // namespace korva
