// APPEND, BUTLAST and NCONC.
#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "lists/list_builtins.h"
#include "lists/list_test.h"

namespace korva {

// APPEND copies each argument but the last into a fresh list, then ends that copy with the last
// argument itself, shared and unchecked, so (append '(1) 2) gives (1 . 2).
CellRef lisp_append() {
    if (!more_args()) return NIL;
    ListBuilder result;
    while (args_remaining > 1) {
        CellRef list = next_arg();
        counted_length(list);
        CellRef p = list;
        for (; consp(p); p = cdr(p)) result.add(car(p));
        // A dotted list is rejected only after its proper part has already been added to the
        // result.
        if (p != NIL) bad_argument_type(list);
    }
    result.finish(next_arg());
    return result.list();
}

CellRef lisp_butlast() {
    CellRef list = next_list_arg();
    int32_t n = 1;
    if (more_args()) {
        CellRef count = next_fixnum_arg();
        n = fixnum_value(count);
        if (n < 0) error_with_arg("bad index", count);
    }
    check_no_more_args();
    // keep is zero or negative when n is at least the length, so the loop adds nothing and returns
    // NIL; for example, (butlast '(a b c) 5) gives keep = 3 - 5 = -2.
    long keep = counted_length(list) - n;
    ListBuilder result;
    for (CellRef p = list; keep > 0; --keep, p = cdr(p)) result.add(car(p));
    return result.list();
}

CellRef lisp_nconc() {
    if (!more_args()) return NIL;
    CellRef result = NIL, last = NIL;
    while (args_remaining > 1) {
        CellRef list = next_arg();
        // NIL arguments are skipped, and last stays the final cons of everything joined so far, so
        // the next non-NIL list is linked after it.
        if (list == NIL) continue;
        if (!consp(list)) bad_argument_type(list);
        if (last == NIL) {
            result = list;
        } else {
            set_cdr(last, list);
        }
        ConsCount walk;
        for (last = list; consp(cdr(last)); last = cdr(last)) walk.step();
    }
    CellRef rest = next_arg();
    // When every argument but the last was NIL, the last one comes back unchanged.
    if (last == NIL) return rest;
    set_cdr(last, rest);
    return result;
}

}  // namespace korva
