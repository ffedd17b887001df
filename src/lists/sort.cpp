// SORT: a quicksort on the conses of a list, or in place over the characters
// of a string or the slots of an array.
#include "core/arg_fetch.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

namespace {

struct SortOrder {
    CellRef predicate, key;  // arguments, kept by the ArgFrame

    // (predicate (key a) (key b)), with b already keyed when b_keyed.
    bool before(CellRef a, CellRef b, bool b_keyed) const {
        Protected keyed_a(a), keyed_b(b);
        keyed_a = apply_key(key, keyed_a);
        if (!b_keyed) keyed_b = apply_key(key, keyed_b);
        return call_with_two_args(predicate, keyed_a, keyed_b) != NIL;
    }
};

// Quicksort degenerates on ordered input (and on a predicate that is always
// true) to quadratic time and a recursion as deep as the sequence is long.
// Past this many levels the part left is sorted by a method without a worst
// case instead, as introsort does: merging for lists, a heap for vectors.
int depth_allowance(long n) {
    int levels = 0;
    while (n > 1) {
        n >>= 1;
        ++levels;
    }
    return 2 * levels + 4;
}

// Merges two sorted lists; an element of the second goes first only when it
// is strictly before, so merging keeps equal elements in order.
CellRef merge_lists(CellRef first, CellRef second, const SortOrder& order) {
    Protected a(first), b(second), head, tail;
    while (consp(a) && consp(b)) {
        Protected taken(order.before(car(b), car(a), false) ? b.value : a.value);
        if (taken == b) b = cdr(b); else a = cdr(a);
        if (tail == NIL) head = taken.value; else set_cdr(tail, taken);
        tail = taken.value;
    }
    CellRef rest = consp(a) ? a.value : b.value;
    if (tail == NIL) return rest;
    set_cdr(tail, rest);
    return head;
}

CellRef merge_sort_list(CellRef list, long n, const SortOrder& order) {
    if (n < 2) return list;
    check_native_stack();
    Protected front(list), back;
    CellRef p = list;
    for (long i = 1; i < n / 2; ++i) p = cdr(p);
    back = cdr(p);
    set_cdr(p, NIL);
    front = merge_sort_list(front, n / 2, order);
    back = merge_sort_list(back, n - n / 2, order);
    return merge_lists(front, back, order);
}

CellRef sort_list(CellRef list, const SortOrder& order, int allowance) {
    if (!consp(list) || !consp(cdr(list))) return list;
    if (allowance == 0) return merge_sort_list(list, counted_length(list), order);
    check_native_stack();
    Protected pivot(list);
    if (!consp(cdr(cdr(list)))) {
        CellRef second = cdr(list);
        if (order.before(car(second), car(pivot), false)) {
            CellRef first_car = car(pivot);
            set_car(pivot, car(second));
            set_car(second, first_car);
        }
        return pivot;
    }
    Protected pivot_key(apply_key(order.key, car(pivot)));
    Protected before, after, p(cdr(pivot)), next;
    while (consp(p)) {
        next = cdr(p);
        if (order.before(car(p), pivot_key, true)) {
            set_cdr(p, before);
            before = p.value;
        } else {
            set_cdr(p, after);
            after = p.value;
        }
        p = next.value;
    }
    before = sort_list(before, order, allowance - 1);
    after = sort_list(after, order, allowance - 1);
    set_cdr(pivot, after);
    if (before == NIL) return pivot;
    CellRef end = before;
    while (consp(cdr(end))) end = cdr(end);
    set_cdr(end, pivot);
    return before;
}

// The elements of a string (as characters) or an array. Positions are read
// afresh each time: a collection may move the block between two calls.
struct Elements {
    CellRef sequence;
    bool is_string;

    CellRef get(int i) const {
        return is_string ? make_character(static_cast<unsigned char>(string_text(sequence)[i])) : slot(sequence, i);
    }
    void swap(int i, int j) const {
        if (is_string) {
            char* text = string_text(sequence);
            std::swap(text[i], text[j]);
        } else {
            CellRef* slots = slots_of(sequence);
            std::swap(slots[i], slots[j]);
        }
    }
};

// Is element i before element j: the three-way comparison's -1.
bool element_before(const Elements& e, int i, int j, const SortOrder& order) {
    Protected a(e.get(i));
    return order.before(a, e.get(j), false);
}

void sift_down(const Elements& e, int lo, int root, int count, const SortOrder& order) {
    for (int child; (child = 2 * root + 1) < count; root = child) {
        if (child + 1 < count && element_before(e, lo + child, lo + child + 1, order)) ++child;
        if (!element_before(e, lo + root, lo + child, order)) return;
        e.swap(lo + root, lo + child);
    }
}

void heap_sort_range(const Elements& e, int lo, int hi, const SortOrder& order) {
    int count = hi - lo + 1;
    for (int root = count / 2 - 1; root >= 0; --root) sift_down(e, lo, root, count, order);
    for (int end = count - 1; end > 0; --end) {
        e.swap(lo, lo + end);
        sift_down(e, lo, 0, end, order);
    }
}

void sort_range(const Elements& e, int lo, int hi, const SortOrder& order, int allowance) {
    while (hi > lo) {
        check_native_stack();
        if (allowance-- == 0) return heap_sort_range(e, lo, hi, order);
        e.swap(lo + (hi - lo) / 2, hi);
        Protected pivot(e.get(hi));
        int i = lo - 1, j = hi;
        for (;;) {
            do ++i;
            while (i < hi && order.before(e.get(i), pivot, false));
            do --j;
            while (j > lo && order.before(pivot, e.get(j), false));
            if (i >= j) break;
            e.swap(i, j);
        }
        e.swap(i, hi);
        if (i - lo < hi - i) {
            sort_range(e, lo, i - 1, order, allowance);
            lo = i + 1;
        } else {
            sort_range(e, i + 1, hi, order, allowance);
            hi = i - 1;
        }
    }
}

}  // namespace

CellRef lisp_sort() {
    CellRef sequence = next_arg();
    SortOrder order;
    order.predicate = next_arg();
    order.key = take_key_arg();
    check_other_keys();
    if (sequence == NIL) return NIL;
    uint8_t type = type_byte(sequence);
    // Counted first: the partitions would loop on a cycle.
    if (type == Cons) return sort_list(sequence, order, depth_allowance(counted_length(sequence)));
    if (type != String && type != Array) bad_argument_type(sequence);
    Elements elements{sequence, type == String};
    int n = type == String ? string_length(sequence) : slot_count(sequence);
    sort_range(elements, 0, n - 1, order, depth_allowance(n));
    return sequence;
}

}  // namespace korva
