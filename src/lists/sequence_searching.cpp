// The COUNT, FIND and POSITION families and SEARCH.
#include <string_view>
#include <vector>

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/element_match.h"
#include "lists/sequence.h"
#include "lists/sequence_builtins.h"

namespace korva {

namespace {

// Found picks what find_matching returns: the number of matches, the index of the first match, or
// the first matching element itself.
enum class Found { Count, Position, Element };

CellRef find_matching(MatchBy by, Found what) {
    // The cursor walks from a.bounds.start up to a.bounds.end, and a.match decides whether each
    // element counts as a hit for the item, IF or IF-NOT test.
    MatchArgs a = take_match_args(by, true);
    int count = 0;
    ElementCursor c(a.sequence, a.bounds.start);
    for (; c.before(a.bounds.end); c.advance()) {
        // Protected holds the element across the call to a.match and keeps it for the return
        // below.
        Protected element(c.element());
        if (!a.match(element)) continue;
        // COUNT keeps scanning to the end of the range. FIND and POSITION stop at the first hit.
        if (what == Found::Count) {
            ++count;
            continue;
        }
        // Before an early return, the part after the hit (the cell after c.tail(), at index + 1)
        // still goes to a.check_rest, so it is checked whether or not the scan stops early.
        a.check_rest(cdr(c.tail()), c.index() + 1);
        return what == Found::Position ? make_integer(c.index()) : element.value;
    }
    // After the loop, c.tail() and c.index() stand at a.bounds.end, or where the sequence ran out.
    a.check_rest(c.tail(), c.index());
    // For example, COUNT of 3 in (1 3 3) gives 2, while FIND or POSITION with no hit gives NIL.
    return what == Found::Count ? make_integer(count) : NIL;
}

// A copy of a range's elements: called tests may change the sequence.
void copy_elements(CellRef sequence, Bounds b, std::vector<CellRef>& out) {
    // The slot c.index() - b.start puts element b.start at out[0], so out must already hold b.end
    // - b.start entries.
    for (ElementCursor c(sequence, b.start); c.before(b.end); c.advance()) out[c.index() - b.start] = c.element();
}

// The view points straight into the string's storage, so it is used at once and not kept.
std::string_view text_range(CellRef string, Bounds b) {
    return std::string_view(string_text(string) + b.start, static_cast<size_t>(b.end - b.start));
}

}  // namespace

// The nine entry points differ only in the match rule and in what is returned.
CellRef lisp_count() { return find_matching(MatchBy::Item, Found::Count); }
CellRef lisp_count_if() { return find_matching(MatchBy::If, Found::Count); }
CellRef lisp_count_if_not() { return find_matching(MatchBy::IfNot, Found::Count); }
CellRef lisp_find() { return find_matching(MatchBy::Item, Found::Element); }
CellRef lisp_find_if() { return find_matching(MatchBy::If, Found::Element); }
CellRef lisp_find_if_not() { return find_matching(MatchBy::IfNot, Found::Element); }
CellRef lisp_position() { return find_matching(MatchBy::Item, Found::Position); }
CellRef lisp_position_if() { return find_matching(MatchBy::If, Found::Position); }
CellRef lisp_position_if_not() { return find_matching(MatchBy::IfNot, Found::Position); }

// The first place in the text range where every element of the pattern range
// matches (pattern element first, the key applied to both).
CellRef lisp_search() {
    CellRef pattern = next_arg();
    CellRef text = next_arg();
    ListTest t;
    t.take_test();
    // :start1/:end1 bound the pattern and :start2/:end2 bound the text, each checked against its
    // own sequence length.
    Bounds p = resolve_bounds(sequence_length(pattern), sym::key_start1, sym::key_end1);
    Bounds s = resolve_bounds(sequence_length(text), sym::key_start2, sym::key_end2);
    t.take_key();
    check_other_keys();
    int m = p.end - p.start, n = s.end - s.start;
    // An empty text range gives NIL even for an empty pattern. With m = 0 and n = 3, the loop
    // below matches at i = 0 (k = 0 = m) and returns s.start.
    if (n == 0 || n < m) return NIL;
    // Characters are shared cells: every native test compares their codes.
    if (t.compare && t.is_test && stringp(pattern) && stringp(text)) {
        // The offset is relative to the text range, so s.start is added back. For text "abcab"
        // with :start2 1, the range "bcab" finds "ab" at 2, which gives 3.
        size_t at = text_range(text, s).find(text_range(pattern, p));
        return at == std::string_view::npos ? NIL : make_integer(s.start + static_cast<int>(at));
    }
    // Both vectors are sized once and never resized, so the storage that ProtectedRange covers
    // stays in place while copy_elements fills it and the tests run.
    std::vector<CellRef> wanted(static_cast<size_t>(m), NIL), candidates(static_cast<size_t>(n), NIL);
    ProtectedRange kept_pattern(wanted.data(), wanted.size()), kept_text(candidates.data(), candidates.size());
    copy_elements(pattern, p, wanted);
    copy_elements(text, s, candidates);
    // Each start i with i + m <= n is tried, and k counts how many leading pattern elements match.
    // With m = 2 and n = 4, the starts are 0, 1 and 2.
    for (int i = 0; i + m <= n; ++i) {
        int k = 0;
        while (k < m && t.matches_both(wanted[k], candidates[i + k])) ++k;
        if (k == m) return make_integer(s.start + i);
    }
    // No start position matched every pattern element.
    return NIL;
}

}  // namespace korva
