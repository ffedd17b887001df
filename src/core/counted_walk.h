// Walks over lists that a program built, which may be circular (RPLACD makes
// one in a line). No built-in may loop for ever on one.
#pragma once

#include "heap/cell.h"
#include "heap/cell_store.h"

namespace korva {

[[noreturn]] void circular_list();

// A counted walk: meeting more conses than the heap has cells can only mean
// going round a cycle, which ends the walk with "circular list". This works
// with nobody at the keyboard, and costs no allocation.
class ConsCount {
public:
    ConsCount() : limit_(heap.total_cells) {}
    explicit ConsCount(long limit) : limit_(limit) {}
    void step() {
        if (++count_ > limit_) circular_list();
    }
    long count() const { return count_; }

private:
    long count_ = 0;
    long limit_;
};

// The number of conses of a list, by a counted walk. A loop that allocates at
// every element walks its list this way first, so that a cycle is reported
// before the heap fills up with what the loop built.
inline long counted_length(CellRef list) {
    ConsCount walk;
    for (CellRef p = list; consp(p); p = cdr(p)) walk.step();
    return walk.count();
}

// The tail n cdrs down the list, or the atom that ends it first. A walk
// longer than the heap has cells goes round a cycle: whole turns of it are
// skipped, so a circular list gives its element at once.
inline CellRef nth_tail(CellRef list, long n) {
    long walked = 0;
    for (; n > 0 && consp(list); --n) {
        list = cdr(list);
        if (++walked == heap.total_cells && consp(list)) {
            long turn = 1;
            for (CellRef p = cdr(list); p != list; p = cdr(p)) ++turn;
            n = 1 + (n - 1) % turn;
        }
    }
    return list;
}

// Whether the item is an element of the list (by identity). A paired walk: a
// circular list ends the search quietly, so that a hook consulted by the
// evaluator at every call cannot lock the session.
inline bool memq(CellRef item, CellRef list) {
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
