// MAP, MAP-INTO, EVERY, SOME, NOTANY, NOTEVERY and REDUCE: functions called
// on the elements of sequences.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/sequence.h"
#include "lists/sequence_builtins.h"

namespace korva {

namespace {

// The sequence arguments walked in step, as many steps as the shortest has
// elements: a list's current tail advances, strings and arrays are indexed.
class StepWalk {
public:
    // Takes the remaining arguments, at least `minimum` of them.
    explicit StepWalk(int minimum) {
        if (args_remaining < minimum) error_no_arg("too few arguments");
        RemainingArgs args = take_remaining_args();
        count_ = args.count;
        for (int a = 0; a < count_; ++a) {
            steps_ = std::min(steps_, sequence_length(args.first[a]));
            is_list_.push_back(listp(args.first[a]));
        }
        for (int a = count_ - 1; a >= 0; --a) cursors_ = make_cons(args.first[a], cursors_);
    }

    int steps() const { return steps_; }

    // Applies the function to element i of every sequence, or returns false
    // without a call when a called function has cut one of the lists short.
    bool call(CellRef function, int i, CellRef& value) {
        int k = 0;
        for (CellRef c = cursors_; consp(c); c = cdr(c), ++k)
            if (is_list_[k] && !consp(car(c))) return false;
        CellRef* base = open_frame(function);
        k = 0;
        for (CellRef c = cursors_; consp(c); c = cdr(c), ++k) {
            CellRef sequence = car(c);
            if (is_list_[k]) {
                push_arg(car(sequence));
                set_car(c, cdr(sequence));
            } else {
                push_arg(vector_element(sequence, i));
            }
        }
        close_frame(base, count_);
        value = apply_frame(count_);
        return true;
    }

private:
    Protected cursors_;  // one cons per sequence: the list's tail, or the string or array
    std::vector<bool> is_list_;
    int count_ = 0;
    int steps_ = INT_MAX;
};

void store_mapped(CellRef target, int i, CellRef value) {
    if (type_byte(target) == String && type_byte(value) != Character)
        error_with_arg("map function returned non-character", value);
    set_vector_element(target, i, value);
}

// EVERY and NOTEVERY go on while the predicate is true, SOME and NOTANY
// while it is false; the negated forms turn the last value into T or NIL.
CellRef test_in_step(bool while_true, bool negated) {
    CellRef predicate = next_arg();
    StepWalk walk(1);
    // Each value is either the result or replaced by the next call's.
    CellRef value = while_true ? sym::t : NIL;
    for (int i = 0; i < walk.steps() && walk.call(predicate, i, value); ++i)
        if ((value != NIL) != while_true) break;
    if (negated) return value == NIL ? sym::t : NIL;
    return value;
}

}  // namespace

CellRef lisp_map() {
    ResultType type = resolve_result_type(next_arg(), true);
    CellRef function = next_arg();
    StepWalk walk(1);
    int n = walk.steps();
    Protected result;
    if (type == ResultType::String || type == ResultType::Array)
        result = new_vector_like(type == ResultType::String ? String : Array, n);
    ListBuilder list;
    int i = 0;
    for (CellRef value; i < n && walk.call(function, i, value); ++i) {
        if (type == ResultType::List)
            list.add(value);
        else if (type != ResultType::None)
            store_mapped(result, i, value);
    }
    if (type == ResultType::List) return list.list();
    // A list cut short by the function ends the result there.
    return i < n && result != NIL ? copy_range(result, 0, i) : result.value;
}

CellRef lisp_map_into() {
    CellRef target = next_arg();
    if (!is_sequence(target)) error_with_arg("invalid result type", target);
    CellRef function = next_arg();
    StepWalk walk(0);
    int n = std::min(walk.steps(), sequence_length(target));
    Protected place(target);  // a list's cons that receives the next value
    CellRef value;
    for (int i = 0; i < n && walk.call(function, i, value); ++i) {
        if (!listp(target)) {
            store_mapped(target, i, value);
        } else {
            if (!consp(place)) break;  // cut short by the function
            set_car(place, value);
            place = cdr(place);
        }
    }
    return target;
}

CellRef lisp_every() { return test_in_step(true, false); }
CellRef lisp_notevery() { return test_in_step(true, true); }
CellRef lisp_some() { return test_in_step(false, false); }
CellRef lisp_notany() { return test_in_step(false, true); }

CellRef lisp_reduce() {
    CellRef function = next_arg();
    CellRef sequence = next_arg();
    CellRef initial = NIL;
    bool has_initial = take_keyword_arg(sym::key_initial_value, &initial);
    Bounds b = resolve_bounds(sequence_length(sequence), sym::key_start, sym::key_end);
    check_other_keys();
    if (b.start == b.end) return has_initial ? initial : call_with_no_args(function);
    ElementCursor c(sequence, b.start);
    Protected accumulator(initial);
    if (!has_initial) {
        accumulator = c.element();
        c.advance();
    }
    for (; c.before(b.end); c.advance()) accumulator = call_with_two_args(function, accumulator, c.element());
    return accumulator;
}

}  // namespace korva
