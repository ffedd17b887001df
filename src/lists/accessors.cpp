// CAR, CDR and their compositions, CONS and LIST, NTH and NTHCDR, LAST,
// LENGTH and LIST-LENGTH, RPLACA and RPLACD.
#include <cstring>

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

namespace {

// Applies the a/d letters from the rightmost to the leftmost.
CellRef composition(const char* letters) {
    // "ad" (CADR) takes the cdr first, then the car: (cadr '(1 2)) goes to (2) and then to 2. NIL
    // at any step gives NIL. A non-list met partway raises "bad argument".
    CellRef x = next_list_arg();
    check_no_more_args();
    for (const char* p = letters + std::strlen(letters); p != letters;) {
        --p;
        if (x == NIL) return NIL;
        if (!consp(x)) error_no_arg("bad argument");
        x = *p == 'a' ? car(x) : cdr(x);
    }
    return x;
}

}  // namespace

// Defines one built-in per name, each passing its a/d letters to composition.
#define KORVA_COMPOSITION(name, letters) \
    CellRef lisp_##name() { return composition(letters); }
KORVA_COMPOSITION(car, "a")
KORVA_COMPOSITION(cdr, "d")
KORVA_COMPOSITION(caar, "aa")
KORVA_COMPOSITION(cadr, "ad")
KORVA_COMPOSITION(cdar, "da")
KORVA_COMPOSITION(cddr, "dd")
KORVA_COMPOSITION(caaar, "aaa")
KORVA_COMPOSITION(caadr, "aad")
KORVA_COMPOSITION(cadar, "ada")
KORVA_COMPOSITION(caddr, "add")
KORVA_COMPOSITION(cdaar, "daa")
KORVA_COMPOSITION(cdadr, "dad")
KORVA_COMPOSITION(cddar, "dda")
KORVA_COMPOSITION(cdddr, "ddd")
KORVA_COMPOSITION(caaaar, "aaaa")
KORVA_COMPOSITION(caaadr, "aaad")
KORVA_COMPOSITION(caadar, "aada")
KORVA_COMPOSITION(caaddr, "aadd")
KORVA_COMPOSITION(cadaar, "adaa")
KORVA_COMPOSITION(cadadr, "adad")
KORVA_COMPOSITION(caddar, "adda")
KORVA_COMPOSITION(cadddr, "addd")
KORVA_COMPOSITION(cdaaar, "daaa")
KORVA_COMPOSITION(cdaadr, "daad")
KORVA_COMPOSITION(cdadar, "dada")
KORVA_COMPOSITION(cdaddr, "dadd")
KORVA_COMPOSITION(cddaar, "ddaa")
KORVA_COMPOSITION(cddadr, "ddad")
KORVA_COMPOSITION(cdddar, "ddda")
KORVA_COMPOSITION(cddddr, "dddd")
#undef KORVA_COMPOSITION

CellRef lisp_cons() {
    CellRef a = next_arg();
    CellRef d = next_arg();
    check_no_more_args();
    return make_cons(a, d);
}

CellRef lisp_list() {
    // The arguments stay on the ArgStack while the list is built back to front.
    Protected result;
    // With no arguments the loop does nothing and the result is NIL. The cursor is then moved past
    // every argument, which marks them all as read.
    for (int i = args_remaining - 1; i >= 0; --i) result = make_cons(arg_cursor[i], result);
    arg_cursor += args_remaining;
    args_remaining = 0;
    return result;
}

// The last argument becomes the tail without being copied: (list* 1 2 '(3)) gives (1 2 3). A
// single argument is returned unchanged.
CellRef lisp_list_star() {
    if (args_remaining < 1) error_no_arg("too few arguments");
    Protected result(arg_cursor[args_remaining - 1]);
    for (int i = args_remaining - 2; i >= 0; --i) result = make_cons(arg_cursor[i], result);
    arg_cursor += args_remaining;
    args_remaining = 0;
    return result;
}

namespace {

// Walks n cdrs while there are conses; "bad argument" for a negative n.
CellRef walk_cdrs() {
    int32_t n = fixnum_value(next_fixnum_arg());
    CellRef list = next_list_arg();
    check_no_more_args();
    if (n < 0) error_no_arg("bad argument");
    return nth_tail(list, n);
}

}  // namespace

CellRef lisp_nthcdr() { return walk_cdrs(); }

CellRef lisp_nth() {
    // When the walk stops at a non-cons, that value itself is returned instead of a car.
    CellRef reached = walk_cdrs();
    return consp(reached) ? car(reached) : reached;
}

// The counted walk guards against a circular list. A dotted list (1 2 . 3) gives (2 . 3).
CellRef lisp_last() {
    CellRef list = next_list_arg();
    check_no_more_args();
    if (list == NIL) return NIL;
    ConsCount walk;
    while (consp(cdr(list))) {
        walk.step();
        list = cdr(list);
    }
    return list;
}

CellRef lisp_length() {
    CellRef x = next_arg();
    check_no_more_args();
    // Lists are counted by conses, strings by characters and arrays by slots. Any other type
    // raises an argument-type error.
    if (listp(x)) return make_integer(static_cast<int32_t>(counted_length(x)));
    if (type_byte(x) == String) return make_integer(string_length(x));
    if (type_byte(x) == Array) return make_integer(slot_count(x));
    bad_argument_type(x);
}

CellRef lisp_list_length() {
    CellRef list = next_list_arg();
    check_no_more_args();
    int32_t count = 0;
    // fast moves two conses for each one that slow moves, and they meet only on a circular list,
    // which gives NIL. count counts the cdrs fast takes, so (a b c) gives 3 and (1 . 2) gives 1.
    for (CellRef fast = list, slow = list; consp(fast);) {
        fast = cdr(fast);
        ++count;
        if (!consp(fast)) break;
        fast = cdr(fast);
        ++count;
        slow = cdr(slow);
        if (fast == slow) return NIL;
    }
    return make_integer(count);
}

CellRef lisp_rplaca() {
    CellRef cell = next_cons_arg();
    CellRef value = next_arg();
    check_no_more_args();
    set_car(cell, value);
    // RPLACA and RPLACD both return the cons they changed, not the new value.
    return cell;
}

CellRef lisp_rplacd() {
    CellRef cell = next_cons_arg();
    CellRef value = next_arg();
    check_no_more_args();
    set_cdr(cell, value);
    return cell;
}

}  // namespace korva
