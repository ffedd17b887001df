#include "lists/element_match.h"

#include "core/system_symbols.h"

namespace korva {

MatchArgs take_match_args(MatchBy by) {
    MatchArgs a;
    a.match.by = by;
    a.match.item = next_arg();
    a.sequence = next_arg();
    if (by == MatchBy::Item) a.match.test.take_test();
    a.length = sequence_length(a.sequence);
    a.bounds = resolve_bounds(a.length, sym::key_start, sym::key_end);
    a.match.test.take_key();
    check_other_keys();
    return a;
}

}  // namespace korva
