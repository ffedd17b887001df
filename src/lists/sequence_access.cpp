// ELT, SUBSEQ, REVERSE, NREVERSE and CONCATENATE: elements and copies of
// sequences.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "lists/list_test.h"
#include "lists/sequence.h"
#include "lists/sequence_builtins.h"

namespace korva {

namespace {

// This is the same check as the bound check in sequence.cpp, but its out-of-range message is
// "sequence index out of bounds".
int subseq_bound(CellRef bound, int low, int high) {
    if (type_byte(bound) != Fixnum) bad_argument_type(bound);
    int32_t v = fixnum_value(bound);
    if (v < low || v > high) error_with_arg("sequence index out of bounds", bound);
    return v;
}

CellRef concatenate_list(RemainingArgs args) {
    ListBuilder result;
    for (int a = 0; a < args.count; ++a) {
        CellRef sequence = args.first[a];
        check_sequence(sequence);
        if (listp(sequence)) {
            // Each cons is counted through walk.step().
            ConsCount walk;
            for (CellRef p = sequence; consp(p); p = cdr(p)) {
                walk.step();
                result.add(car(p));
            }
        } else {
            int n = sequence_length(sequence);
            for (int i = 0; i < n; ++i) result.add(vector_element(sequence, i));
        }
    }
    return result.list();
}

CellRef concatenate_vector(CellType type, RemainingArgs args) {
    std::vector<int> lengths(args.count);
    long total = 0;
    // All lengths are measured first, so the result can be allocated once at its final size.
    for (int a = 0; a < args.count; ++a) total += lengths[a] = sequence_length(args.first[a]);
    // total is a long, so a sum of many long arguments is compared before it is narrowed to an
    // int.
    if (total > LongestSequence) too_long_to_process();
    // No Lisp runs from here on: the arguments stay as they were measured.
    Protected result(new_vector_like(type, static_cast<int>(total)));
    int at = 0;
    for (int a = 0; a < args.count; ++a) {
        CellRef sequence = args.first[a];
        int n = lengths[a];
        // A string copied into a string is a straight byte copy of its n characters.
        if (type == String && type_byte(sequence) == String) {
            std::memcpy(string_text(result) + at, string_text(sequence), static_cast<size_t>(n));
        } else if (type == String) {
            // The error reports the list tail starting at the offending element, or the whole
            // array.
            CellRef bad = store_characters(sequence, string_text(result) + at);
            if (bad != NIL) error_with_arg("can't make into string", bad);
        } else if (listp(sequence)) {
            int i = at;
            // List elements are stored from offset at onward, one slot per cons.
            for (CellRef p = sequence; consp(p); p = cdr(p)) set_slot(result, i++, car(p));
        } else {
            for (int i = 0; i < n; ++i) set_slot(result, at + i, vector_element(sequence, i));
        }
        at += n;
    }
    return result;
}

}  // namespace

CellRef lisp_elt() {
    CellRef sequence = next_arg();
    CellRef index = next_fixnum_arg();
    check_no_more_args();
    int32_t i = fixnum_value(index);
    if (listp(sequence)) {
        // A negative index goes straight to the error, and an index past the end leaves a non-cons
        // tail; for example, (elt '(a b) 2) gives tail NIL.
        CellRef tail = i < 0 ? NIL : nth_tail(sequence, i);
        if (!consp(tail)) error_with_arg("index out of bounds", index);
        return car(tail);
    }
    check_sequence(sequence);
    if (i < 0 || i >= sequence_length(sequence)) error_with_arg("index out of bounds", index);
    return vector_element(sequence, i);
}

CellRef lisp_subseq() {
    CellRef sequence = next_arg();
    check_sequence(sequence);
    CellRef start_arg = next_fixnum_arg();
    // An omitted or NIL end means the whole remaining sequence.
    CellRef end_arg = more_args() ? next_arg() : NIL;
    check_no_more_args();
    int n = sequence_length(sequence);
    int start = subseq_bound(start_arg, 0, n);
    // start lies in 0..n and end lies in start..n; for example, n = 4 with start 3 and end 2 gives
    // an error.
    int end = end_arg == NIL ? n : subseq_bound(end_arg, start, n);
    if (!listp(sequence)) return copy_range(sequence, start, end);
    // No Lisp runs here: the conses stay reachable from the argument.
    ListBuilder result;
    CellRef p = nth_tail(sequence, start);
    for (int i = start; i < end; ++i, p = cdr(p)) result.add(car(p));
    return result.list();
}

CellRef lisp_reverse() {
    CellRef sequence = next_arg();
    check_no_more_args();
    if (listp(sequence)) {
        Protected result;
        ConsCount walk;
        for (CellRef p = sequence; consp(p); p = cdr(p)) {
            walk.step();
            // Consing each element onto the front reverses the order, and result is Protected
            // while make_cons allocates.
            result = make_cons(car(p), result);
        }
        return result;
    }
    check_sequence(sequence);
    int n = sequence_length(sequence);
    // new_vector_like already terminates a new string, so only the n elements are filled in.
    CellRef result = new_vector_like(vector_type(sequence), n);
    if (type_byte(sequence) == String)
        std::reverse_copy(string_text(sequence), string_text(sequence) + n, string_text(result));
    else
        std::reverse_copy(slots_of(sequence), slots_of(sequence) + n, slots_of(result));
    return result;
}

CellRef lisp_nreverse() {
    CellRef sequence = next_arg();
    check_no_more_args();
    if (listp(sequence)) {
        // Turning the cdrs around ends even on a circular list: the walk
        // comes back out of the cycle along the links it has turned.
        CellRef reversed = NIL, p = sequence;
        // For example, (a b c) becomes c -> b -> a -> NIL, and c is returned.
        while (consp(p)) {
            CellRef next = cdr(p);
            set_cdr(p, reversed);
            reversed = p;
            p = next;
        }
        return reversed;
    }
    check_sequence(sequence);
    int n = sequence_length(sequence);
    if (type_byte(sequence) == String)
        std::reverse(string_text(sequence), string_text(sequence) + n);
    else
        std::reverse(slots_of(sequence), slots_of(sequence) + n);
    // Strings and arrays are reversed in place, and the same object is returned.
    return sequence;
}

CellRef lisp_concatenate() {
    // CONCATENATE passes false, so NIL is not a valid result type here.
    ResultType type = resolve_result_type(next_arg(), false);
    RemainingArgs args = take_remaining_args();
    if (type == ResultType::List) return concatenate_list(args);
    return concatenate_vector(type == ResultType::String ? String : Array, args);
}

}  // namespace korva
