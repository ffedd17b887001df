// MEMBER and ASSOC (paired walks that end quietly on a circular list), ADJOIN
// and the set operations (counted walks).
#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

namespace {

// The first tail of the list whose car satisfies `hit`, or NIL; a fast
// pointer two conses ahead meeting the slow one means a circular list.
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

CellRef member_tail(CellRef item, CellRef list, const ListTest& t) {
    return find_tail(list, [&](CellRef element) { return t.matches(item, element); });
}

// Membership of the set operations: the key applies to both sides.
bool in_set(CellRef x, CellRef list, const ListTest& t) {
    Protected p(list);
    ConsCount walk;
    for (; consp(p); p = cdr(p)) {
        walk.step();
        if (t.matches_both(x, car(p))) return true;
    }
    return false;
}

struct TwoLists {
    CellRef first, second;
    ListTest test;
};

TwoLists take_two_lists() {
    TwoLists lists;
    lists.first = next_list_arg();
    lists.second = next_list_arg();
    lists.test = take_list_test();
    return lists;
}

}  // namespace

CellRef lisp_member() {
    Protected item(next_arg());
    CellRef list = next_list_arg();
    ListTest t = take_list_test();
    return member_tail(item, list, t);
}

CellRef lisp_assoc() {
    Protected item(next_arg());
    CellRef alist = next_list_arg();
    ListTest t = take_list_test();
    CellRef tail = find_tail(alist, [&](CellRef element) { return consp(element) && t.matches(item, car(element)); });
    return tail == NIL ? NIL : car(tail);
}

CellRef lisp_adjoin() {
    CellRef item = next_arg();
    CellRef list = next_list_arg();
    ListTest t = take_list_test();
    if (in_set(item, list, t)) return list;
    return make_cons(item, list);
}

CellRef lisp_union() {
    TwoLists l = take_two_lists();
    counted_length(l.second);
    Protected result(l.first), p(l.second);
    for (; consp(p); p = cdr(p)) {
        if (!in_set(car(p), l.first, l.test)) result = make_cons(car(p), result);
    }
    return result;
}

CellRef lisp_intersection() {
    TwoLists l = take_two_lists();
    counted_length(l.second);
    Protected result, p(l.second);
    for (; consp(p); p = cdr(p)) {
        if (in_set(car(p), l.first, l.test)) result = make_cons(car(p), result);
    }
    return result;
}

CellRef lisp_set_difference() {
    TwoLists l = take_two_lists();
    counted_length(l.first);
    Protected result, p(l.first);
    for (; consp(p); p = cdr(p)) {
        if (!in_set(car(p), l.second, l.test)) result = make_cons(car(p), result);
    }
    return result;
}

CellRef lisp_subsetp() {
    TwoLists l = take_two_lists();
    ConsCount walk;
    for (Protected p(l.first); consp(p); p = cdr(p)) {
        walk.step();
        if (!in_set(car(p), l.second, l.test)) return NIL;
    }
    return sym::t;
}

}  // namespace korva
