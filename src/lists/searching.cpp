// MEMBER and ASSOC (paired walks that end quietly on a circular list), ADJOIN
// and the set operations.
#include "core/arg_fetch.h"
#include "core/equality.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

namespace {

CellRef member_tail(CellRef item, CellRef list, const ListTest& t) {
    if (t.key == NIL && is_eql_function(t.test) && t.is_test) {
        return find_tail(list, [&](CellRef element) { return eql(item, element); });
    }
    return find_tail(list, [&](CellRef element) { return t.matches(item, element); });
}

// Membership of the set operations: the key applies to both sides. A paired
// walk, as MEMBER's: a circular list holds only what one turn round it meets.
bool in_set(CellRef x, CellRef list, const ListTest& t) {
    Protected item(x);
    return find_tail(list, [&](CellRef element) { return t.matches_both(item, element); }) != NIL;
}

// The outer walks of the set operations are counted: a circular list would
// never end them.
template <typename Visit>
void walk_counted(CellRef list, Visit visit) {
    long count = 0, limit = heap_cell_limit();
    Protected p(list), element;
    for (; consp(p); p = cdr(p)) {
        count_cons(count, limit);
        element = car(p);  // the test may unlink it from the list
        if (!visit(element.value)) return;
    }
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
    Protected result(l.first);
    walk_counted(l.second, [&](CellRef x) {
        if (!in_set(x, l.first, l.test)) result = make_cons(x, result);
        return true;
    });
    return result;
}

CellRef lisp_intersection() {
    TwoLists l = take_two_lists();
    Protected result;
    walk_counted(l.second, [&](CellRef x) {
        if (in_set(x, l.first, l.test)) result = make_cons(x, result);
        return true;
    });
    return result;
}

CellRef lisp_set_difference() {
    TwoLists l = take_two_lists();
    Protected result;
    walk_counted(l.first, [&](CellRef x) {
        if (!in_set(x, l.second, l.test)) result = make_cons(x, result);
        return true;
    });
    return result;
}

CellRef lisp_subsetp() {
    TwoLists l = take_two_lists();
    bool all = true;
    walk_counted(l.first, [&](CellRef x) { return all = in_set(x, l.second, l.test); });
    return all ? sym::t : NIL;
}

}  // namespace korva
