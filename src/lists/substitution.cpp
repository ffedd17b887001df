// SUBST and SUBLIS (sharing unchanged subtrees) and their destructive forms.
#include <deque>

#include "core/arg_fetch.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

namespace {

// The alist element whose car matches the keyed subtree, or NIL: the test is
// called with the subtree first and no key on the alist side.
CellRef alist_hit(CellRef alist, CellRef tree, const ListTest& t) {
    Protected keyed(apply_key(t.key, tree));
    ConsCount walk;
    for (Protected p(alist); consp(p); p = cdr(p)) {
        walk.step();
        CellRef element = car(p);
        if (consp(element) && test_two(keyed, car(element), t.test, NIL) == t.is_test) return element;
    }
    return NIL;
}

// What a subtree becomes: the replacement, or the same cell when nothing in it
// matched. `replacement` answers whether (and by what) a subtree is replaced.
// Cars recurse; the cdrs of a list are a counted walk (a circular list ends
// with "circular list", a long one costs no stack), visited in the order the
// recursion on both would visit them. The copy is then built from the end,
// sharing the longest unchanged tail.
template <typename Replacement>
CellRef substitute(CellRef tree, Replacement& replacement) {
    check_native_stack();
    CellRef by;
    {
        Protected t(tree);
        if (replacement(t.value, &by)) return by;
        if (!consp(t)) return t;
    }
    std::deque<CellRef> spine, new_cars;  // deques: protected entries never move
    ProtectGuard guard;
    ConsCount walk;
    Protected end;
    for (CellRef p = tree;;) {
        spine.push_back(p);
        protect(&spine.back());
        new_cars.push_back(NIL);
        protect(&new_cars.back());
        new_cars.back() = substitute(car(spine.back()), replacement);
        Protected next(cdr(spine.back()));
        if (replacement(next.value, &by)) {
            end = by;
            break;
        }
        if (!consp(next)) {
            end = next.value;
            break;
        }
        walk.step();
        p = next.value;
    }
    Protected result(end.value);
    for (size_t i = spine.size(); i-- > 0;) {
        if (new_cars[i] == car(spine[i]) && result == cdr(spine[i]))
            result = spine[i];
        else
            result = make_cons(new_cars[i], result);
    }
    return result;
}

// Replaces in place, starting from the place that holds the whole tree.
template <typename Replacement>
void substitute_in_place(CellRef holder, bool in_car, Replacement& replacement) {
    check_native_stack();
    Protected place(holder);
    ConsCount walk;
    for (;;) {
        CellRef value = in_car ? car(place) : cdr(place);
        CellRef by;
        if (replacement(value, &by)) {
            in_car ? set_car(place, by) : set_cdr(place, by);
            return;
        }
        if (!consp(value)) return;
        substitute_in_place(value, true, replacement);
        place = value;
        in_car = false;
        walk.step();
    }
}

template <typename Replacement>
CellRef substitute_whole_tree(CellRef tree, Replacement& replacement) {
    // A temporary cons is the outer place, so a matching tree is replaced whole.
    Protected outer(make_cons(tree, NIL));
    substitute_in_place(outer, true, replacement);
    return car(outer);
}

struct ReplaceMatching {
    CellRef new_value, old_value;
    ListTest test;
    bool operator()(CellRef subtree, CellRef* by) {
        if (!test.matches(old_value, subtree)) return false;
        *by = new_value;
        return true;
    }
};

struct ReplaceFromAlist {
    CellRef alist;
    ListTest test;
    bool operator()(CellRef subtree, CellRef* by) {
        CellRef hit = alist_hit(alist, subtree, test);
        if (hit == NIL) return false;
        *by = cdr(hit);
        return true;
    }
};

struct ReplaceSatisfying {
    CellRef new_value, predicate, key;
    bool wanted;
    bool operator()(CellRef subtree, CellRef* by) {
        if (test_one(predicate, subtree, key) != wanted) return false;
        *by = new_value;
        return true;
    }
};

ReplaceMatching take_subst_args() {
    ReplaceMatching r;
    r.new_value = next_arg();
    r.old_value = next_arg();
    return r;
}

CellRef nsubst_satisfying(bool wanted) {
    ReplaceSatisfying r;
    r.new_value = next_arg();
    r.predicate = next_arg();
    CellRef tree = next_arg();
    r.key = take_key_arg();
    check_other_keys();
    r.wanted = wanted;
    return substitute_whole_tree(tree, r);
}

}  // namespace

// Every CellRef the replacements hold is an argument, kept by the ArgFrame.
CellRef lisp_subst() {
    ReplaceMatching r = take_subst_args();
    CellRef tree = next_arg();
    r.test = take_list_test();
    return substitute(tree, r);
}

CellRef lisp_nsubst() {
    ReplaceMatching r = take_subst_args();
    CellRef tree = next_arg();
    r.test = take_list_test();
    return substitute_whole_tree(tree, r);
}

CellRef lisp_sublis() {
    ReplaceFromAlist r;
    r.alist = next_list_arg();
    CellRef tree = next_arg();
    r.test = take_list_test();
    return substitute(tree, r);
}

CellRef lisp_nsublis() {
    ReplaceFromAlist r;
    r.alist = next_list_arg();
    CellRef tree = next_arg();
    r.test = take_list_test();
    return substitute_whole_tree(tree, r);
}

CellRef lisp_nsubst_if() { return nsubst_satisfying(true); }
CellRef lisp_nsubst_if_not() { return nsubst_satisfying(false); }

}  // namespace korva
