// The arguments of the REMOVE, DELETE, COUNT, POSITION and FIND families: an
// item under the test-and-key protocol, or the predicate of an -IF or -IF-NOT
// form; then the sequence and its :START/:END range.
#pragma once

#include "heap/cell.h"
#include "lists/list_test.h"
#include "lists/sequence.h"

namespace korva {

enum class MatchBy { Item, If, IfNot };

struct ElementMatch {
    MatchBy by = MatchBy::Item;
    CellRef item = NIL;  // the item or the predicate: an argument, kept by the ArgFrame
    ListTest test;       // only the key serves a predicate

    bool operator()(CellRef element) const {
        if (by == MatchBy::Item) return test.matches(item, element);
        return test_one(item, element, test.key) == (by == MatchBy::If);
    }
};

struct MatchArgs {
    ElementMatch match;
    CellRef sequence;  // an argument too
    int length;
    Bounds bounds;
    // A list given to a function that neither changes nor copies it, with an
    // item and no keywords: the default test runs no Lisp, so instead of a
    // walk of its own, the length is counted by the walk that matches (length
    // and range end are the limit until then). A copying function counts
    // first, so that an overlong list fails before it is copied.
    bool counted_by_walk = false;

    bool in_range(int i) const { return i >= bounds.start && i < bounds.end; }
    // For a list counted by the walk: "too long to process" unless the
    // elements from `index` on, starting at `tail`, stay within the limit.
    void check_rest(CellRef tail, int index) const;
};

// Item (or predicate) and sequence, then :TEST or :TEST-NOT, :START and :END,
// :KEY, and no other keys. A destructive function counts a list first.
MatchArgs take_match_args(MatchBy by, bool walk_may_count);

}  // namespace korva
