// What the sequence functions share: the three kinds of sequence (lists,
// strings, arrays), their lengths, elements and :START/:END bounds, and
// result types.
#pragma once

#include "core/counted_walk.h"
#include "core/protect_stack.h"
#include "heap/cell.h"
#include "heap/cell_store.h"
#include "heap/vector_space.h"

namespace korva {

// Lengths and indices of sequences are 16-bit values; list lengths beyond
// this are "too long to process".
constexpr int LongestSequence = 65519;
[[noreturn]] void too_long_to_process();

inline bool is_sequence(CellRef x) { return listp(x) || type_byte(x) == String || type_byte(x) == Array; }
// "bad argument type" unless x is NIL, a list, a string or an array.
void check_sequence(CellRef x);
// The number of elements; a list is counted up to LongestSequence.
int sequence_length(CellRef sequence);

// The remaining arguments of a built-in, consumed at once. ArgStack entries
// never move, and these stay in the built-in's frame for the whole call.
struct RemainingArgs {
    CellRef* first;
    int count;
};
RemainingArgs take_remaining_args();

// The cell type of a new sequence like a string or array.
inline CellType vector_type(CellRef sequence) { return type_byte(sequence) == String ? String : Array; }

// Element i of a string (a shared CHARACTER cell) or of an array.
inline CellRef string_element(CellRef string, int i) {
    return shared_character(static_cast<unsigned char>(string_text(string)[i]));
}
inline CellRef vector_element(CellRef sequence, int i) {
    return type_byte(sequence) == String ? string_element(sequence, i) : slot(sequence, i);
}
// Stores into a string (the low 8 bits of a CHARACTER's code) or an array.
inline void set_vector_element(CellRef sequence, int i, CellRef value) {
    if (type_byte(sequence) == String)
        string_text(sequence)[i] = static_cast<char>(character_code(value));
    else
        set_slot(sequence, i, value);
}
// A new string (its terminating zero written) or array of n elements.
CellRef new_vector_like(CellType type, int n);
// Elements start..end-1 of a string or array, copied into a new one.
CellRef copy_range(CellRef sequence, int start, int end);
// Writes the characters of a list or an array into text. Returns NIL, or
// where an element is not a CHARACTER: the list from that element on, or the
// array.
CellRef store_characters(CellRef elements, char* text);
// What n cdrs lead to (stopping at the first atom).

// Walks the elements of a sequence from an index on: a list by its conses,
// a string or an array by index. Both are protected, so a called function
// that changes the list cannot strand the walk.
class ElementCursor {
public:
    ElementCursor(CellRef sequence, int index)
        : sequence_(sequence), tail_(listp(sequence) ? nth_tail(sequence, index) : NIL), index_(index),
          is_list_(listp(sequence)) {}
    // Before index `end`, and not past the end of a list that a called
    // function shortened.
    bool before(int end) const { return index_ < end && (!is_list_ || consp(tail_)); }
    CellRef element() const { return is_list_ ? car(tail_) : vector_element(sequence_, index_); }
    CellRef tail() const { return tail_; }
    int index() const { return index_; }
    void advance() {
        if (is_list_) tail_ = cdr(tail_);
        ++index_;
    }

private:
    Protected sequence_, tail_;
    int index_;
    bool is_list_;
};

// The range start..end-1 of a sequence of n elements, from a pair of
// keywords: "bad argument type" for a non-FIXNUM, "range error" outside
// 0 <= start <= end <= n.
struct Bounds {
    int start, end;
};
Bounds resolve_bounds(int n, CellRef start_keyword, CellRef end_keyword);

// The result types of MAP and CONCATENATE: "invalid result type" for any
// other (NIL only where allowed).
enum class ResultType { None, List, String, Array };
ResultType resolve_result_type(CellRef type, bool nil_allowed);

}  // namespace korva
