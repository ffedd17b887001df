// The twelve string comparisons: NIL, T or an index into the first string.
#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/string_bounds.h"
#include "lists/string_builtins.h"

namespace korva {

namespace {

// The six relations, each with a case-sensitive and a folding form, make up the twelve
// comparisons.
enum class Relation { Equal, NotEqual, Less, Greater, NotGreater, NotLess };

CellRef compare_strings(Relation relation, bool fold) {
    CellRef s1 = next_string_designator_arg();
    CellRef s2 = next_string_designator_arg();
    StringBounds b1 = resolve_string_bounds(string_length(s1), sym::key_start1, sym::key_end1);
    StringBounds b2 = resolve_string_bounds(string_length(s2), sym::key_start2, sym::key_end2);
    check_other_keys();
    // Bytes are compared as unsigned, so codes above 127 sort after ASCII.
    const unsigned char* t1 = reinterpret_cast<const unsigned char*>(string_text(s1));
    const unsigned char* t2 = reinterpret_cast<const unsigned char*>(string_text(s2));
    int i = b1.start, j = b2.start;
    // i and j advance together, so the first mismatch decides every relation. Equality then fails,
    // and the others return the index or NIL.
    for (; i < b1.end && j < b2.end; ++i, ++j) {
        int c1 = fold ? fold_case(t1[i]) : t1[i];
        int c2 = fold ? fold_case(t2[j]) : t2[j];
        if (c1 == c2) continue;
        bool less = c1 < c2;
        switch (relation) {
            case Relation::Equal: return NIL;
            // The returned index i is an absolute position in the first string, not an offset from
            // :start1. For example, STRING< on "abc" and "abd" gives 2.
            case Relation::NotEqual: return make_integer(i);
            case Relation::Less:
            case Relation::NotGreater: return less ? make_integer(i) : NIL;
            case Relation::Greater:
            case Relation::NotLess: return less ? NIL : make_integer(i);
        }
    }
    // At least one range has run out here, and the shorter run counts as the lesser.
    bool first_left = i < b1.end, second_left = j < b2.end;
    bool result = false;
    switch (relation) {
        // Equality answers T rather than an index.
        case Relation::Equal: return !first_left && !second_left ? sym::t : NIL;
        case Relation::NotEqual: result = first_left || second_left; break;
        // For example, with "ab" and "abc", only the second has characters left, so STRING<
        // returns 2 and STRING>= returns NIL.
        case Relation::Less: result = !first_left && second_left; break;
        case Relation::Greater: result = first_left && !second_left; break;
        case Relation::NotGreater: result = !first_left; break;
        case Relation::NotLess: result = !second_left; break;
    }
    // Here i is where the common prefix ends in the first string.
    return result ? make_integer(i) : NIL;
}

}  // namespace

CellRef lisp_string_equal_cs() { return compare_strings(Relation::Equal, false); }
CellRef lisp_string_not_equal_cs() { return compare_strings(Relation::NotEqual, false); }
CellRef lisp_string_less_cs() { return compare_strings(Relation::Less, false); }
CellRef lisp_string_greater_cs() { return compare_strings(Relation::Greater, false); }
CellRef lisp_string_not_greater_cs() { return compare_strings(Relation::NotGreater, false); }
CellRef lisp_string_not_less_cs() { return compare_strings(Relation::NotLess, false); }
// These are the same six relations with both sides case-folded.
CellRef lisp_string_equal() { return compare_strings(Relation::Equal, true); }
CellRef lisp_string_not_equal() { return compare_strings(Relation::NotEqual, true); }
CellRef lisp_string_lessp() { return compare_strings(Relation::Less, true); }
CellRef lisp_string_greaterp() { return compare_strings(Relation::Greater, true); }
CellRef lisp_string_not_greaterp() { return compare_strings(Relation::NotGreater, true); }
CellRef lisp_string_not_lessp() { return compare_strings(Relation::NotLess, true); }

}  // namespace korva
