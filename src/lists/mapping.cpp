// The six mapping functions: cars or tails, and results dropped, collected or
// joined destructively.
#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

namespace {

enum class MapResult { First, Collect, Join };

// A paired walk: the fast pointer meeting the slow one means a cycle.
bool circular(CellRef list) {
    for (CellRef fast = list, slow = list; consp(fast) && consp(cdr(fast));) {
        fast = cdr(cdr(fast));
        slow = cdr(slow);
        if (fast == slow) return true;
    }
    return false;
}

// Mapping stops at the shortest list, so one circular list among proper ones
// is fine; when all are circular the map could only end by filling the heap.
void check_some_list_ends(CellRef cursors) {
    for (CellRef c = cursors; c != NIL; c = cdr(c))
        if (!circular(car(c))) return;
    circular_list();
}

CellRef map_lists(bool pass_tails, MapResult result_kind) {
    CellRef function = next_arg();
    CellRef first = next_list_arg();
    // The cursors: one cons per list argument holding its current tail.
    Protected cursors(make_cons(first, NIL));
    {
        Protected last(cursors.value);
        while (more_args()) {
            CellRef cell = make_cons(next_list_arg(), NIL);
            set_cdr(last, cell);
            last = cell;
        }
    }
    check_some_list_ends(cursors);
    ListBuilder results;
    // The heap's size at the start bounds the steps and each joined list.
    long limit = heap.total_cells;
    ConsCount steps(limit);
    for (;;) {
        steps.step();
        CellRef* base = open_frame(function);
        int n = 0;
        for (CellRef c = cursors; c != NIL; c = cdr(c), ++n) {
            CellRef list = car(c);
            if (!consp(list)) {
                arg_stack.top = base;  // the frame was never closed
                return result_kind == MapResult::First ? first : results.list();
            }
            push_arg(pass_tails ? list : car(list));
            set_car(c, cdr(list));
        }
        close_frame(base, n);
        CellRef value = apply_frame(n);
        if (result_kind == MapResult::Collect) {
            results.add(value);
        } else if (result_kind == MapResult::Join && value != NIL) {
            if (!consp(value)) error_with_arg("non-list to concatenate", value);
            CellRef last = value;
            for (ConsCount walk(limit); consp(cdr(last)); last = cdr(last)) walk.step();
            results.link(value, last);
        }
    }
}

}  // namespace

CellRef lisp_mapc() { return map_lists(false, MapResult::First); }
CellRef lisp_mapcar() { return map_lists(false, MapResult::Collect); }
CellRef lisp_mapl() { return map_lists(true, MapResult::First); }
CellRef lisp_maplist() { return map_lists(true, MapResult::Collect); }
CellRef lisp_mapcan() { return map_lists(false, MapResult::Join); }
CellRef lisp_mapcon() { return map_lists(true, MapResult::Join); }

}  // namespace korva
