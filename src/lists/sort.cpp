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

CellRef sort_list(CellRef list, const SortOrder& order) {
    if (!consp(list) || !consp(cdr(list))) return list;
    // An ordered input recurses once per element.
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
    before = sort_list(before, order);
    after = sort_list(after, order);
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

void sort_range(const Elements& e, int lo, int hi, const SortOrder& order) {
    while (hi > lo) {
        check_native_stack();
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
            sort_range(e, lo, i - 1, order);
            lo = i + 1;
        } else {
            sort_range(e, i + 1, hi, order);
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
    if (type == Cons) {
        counted_length(sequence);  // the partitions would loop on a cycle
        return sort_list(sequence, order);
    }
    if (type != String && type != Array) bad_argument_type(sequence);
    Elements elements{sequence, type == String};
    int n = type == String ? string_length(sequence) : slot_count(sequence);
    sort_range(elements, 0, n - 1, order);
    return sequence;
}

}  // namespace korva
