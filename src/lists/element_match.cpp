/*
 * Reads the shared arguments of the sequence-matching built-ins into a MatchArgs. The order is
 * item, sequence, test, bounds and then key.
 */
#include "lists/element_match.h"

#include "core/system_symbols.h"

namespace korva {

MatchArgs take_match_args(MatchBy by, bool walk_may_count) {
    MatchArgs a;
    a.match.by = by;
    a.match.item = next_arg();
    a.sequence = next_arg();
    a.counted_by_walk = walk_may_count && by == MatchBy::Item && listp(a.sequence) && !more_args();
    if (by == MatchBy::Item) a.match.test.take_test();
    // LongestSequence lets the bounds resolve without a walk of the list.
    a.length = a.counted_by_walk ? LongestSequence : sequence_length(a.sequence);
    a.bounds = resolve_bounds(a.length, sym::key_start, sym::key_end);
    a.match.test.take_key();
    check_other_keys();
    return a;
}

void MatchArgs::check_rest(CellRef tail, int index) const {
    if (!counted_by_walk) return;
    // Counts the rest of the list and stops with an error past LongestSequence.
    for (; consp(tail); tail = cdr(tail))
        if (++index > LongestSequence) too_long_to_process();
}

}  // namespace korva
