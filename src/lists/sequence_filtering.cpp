// The REMOVE and DELETE families and REMOVE-DUPLICATES: sequences without
// some of their elements.
#include <vector>

#include "core/arg_fetch.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "lists/element_match.h"
#include "lists/sequence.h"
#include "lists/sequence_builtins.h"

namespace korva {

namespace {

// Moves the elements that are kept to the front of target (which may be the
// sequence itself); returns how many were kept.
int move_kept(const MatchArgs& a, CellRef target) {
    int kept = 0;
    for (int i = 0; i < a.length; ++i) {
        Protected element(vector_element(a.sequence, i));
        if (a.in_range(i) && a.match(element)) continue;
        set_vector_element(target, kept++, element);
    }
    return kept;
}

CellRef remove_matching(MatchBy by) {
    MatchArgs a = take_match_args(by, false);
    if (listp(a.sequence)) {
        ListBuilder kept;
        ElementCursor c(a.sequence, 0);
        for (; c.before(a.length); c.advance()) {
            Protected element(c.element());
            if (!(a.in_range(c.index()) && a.match(element))) kept.add(element);
        }
        return kept.list();
    }
    Protected result(new_vector_like(vector_type(a.sequence), a.length));
    int kept = move_kept(a, result);
    return kept == a.length ? result.value : copy_range(result, 0, kept);
}

// Matching conses are unlinked from the list itself; before the range start
// nothing is tested, so only a range starting at 0 can move the head.
CellRef delete_from_list(const MatchArgs& a) {
    Protected head(a.sequence);
    Protected previous(a.bounds.start > 0 ? nth_tail(a.sequence, a.bounds.start - 1) : NIL);
    Protected p(previous == NIL ? a.sequence : cdr(previous));
    for (int i = a.bounds.start; i < a.bounds.end && consp(p); ++i, p = cdr(p)) {
        if (!a.match(car(p)))
            previous = p.value;
        else if (previous == NIL)
            head = cdr(p);
        else
            set_cdr(previous, cdr(p));
    }
    return head;
}

CellRef delete_matching(MatchBy by) {
    MatchArgs a = take_match_args(by, false);
    if (listp(a.sequence)) return delete_from_list(a);
    int kept = move_kept(a, a.sequence);
    return kept == a.length ? a.sequence : copy_range(a.sequence, 0, kept);
}

}  // namespace

CellRef lisp_remove() { return remove_matching(MatchBy::Item); }
CellRef lisp_remove_if() { return remove_matching(MatchBy::If); }
CellRef lisp_remove_if_not() { return remove_matching(MatchBy::IfNot); }
CellRef lisp_delete() { return delete_matching(MatchBy::Item); }
CellRef lisp_delete_if() { return delete_matching(MatchBy::If); }
CellRef lisp_delete_if_not() { return delete_matching(MatchBy::IfNot); }

// An element of the range is dropped when a later one of the range matches
// it, so the last of equal elements stays, in its own place.
CellRef lisp_remove_duplicates() {
    CellRef sequence = next_arg();
    ListTest t;
    t.take_test();
    int n = sequence_length(sequence);
    Bounds b = resolve_bounds(n, sym::key_start, sym::key_end);
    t.take_key();
    check_other_keys();
    // A copy of the elements: called functions may change the sequence.
    std::vector<CellRef> elements(static_cast<size_t>(n), NIL);
    ProtectedRange kept_elements(elements.data(), elements.size());
    for (ElementCursor c(sequence, 0); c.before(n); c.advance()) elements[c.index()] = c.element();
    std::vector<bool> dropped(n, false);
    int kept = n;
    for (int i = b.start; i < b.end; ++i) {
        Protected keyed(apply_key(t.key, elements[i]));
        for (int j = i + 1; j < b.end; ++j) {
            if (t.matches(keyed, elements[j])) {
                dropped[i] = true;
                --kept;
                break;
            }
        }
    }
    if (listp(sequence)) {
        ListBuilder result;
        for (int i = 0; i < n; ++i)
            if (!dropped[i]) result.add(elements[i]);
        return result.list();
    }
    Protected result(new_vector_like(vector_type(sequence), n));
    for (int i = 0, at = 0; i < n; ++i)
        if (!dropped[i]) set_vector_element(result, at++, elements[i]);
    return kept == n ? result.value : copy_range(result, 0, kept);
}

}  // namespace korva
