// The built-in methods of CLASS: :NEW, :ISNEW and :ANSWER.
#include <cstdint>

#include "core/arg_fetch.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/list_test.h"
#include "objects/class_layout.h"
#include "objects/object_builtins.h"

namespace korva {

namespace {

// A class argument: an OBJECT with the class slots.
CellRef next_class_arg() {
    CellRef k = next_object_arg();
    if (!is_class(k)) bad_argument_type(k);
    return k;
}

int32_t ivar_total(CellRef k) {
    CellRef total = slot(k, class_slot::IvarTotal);
    if (!fixnump(total)) bad_instance_variable_count();
    return fixnum_value(total);
}

// The (selector . method) pair in the class's own MESSAGES, or NIL.
CellRef own_message(CellRef k, CellRef selector) {
    LoopCheck messages(k, slot(k, class_slot::Messages));
    for (CellRef p = slot(k, class_slot::Messages); consp(p); p = cdr(p), messages.step(p))
        if (consp(car(p)) && car(car(p)) == selector) return car(p);
    return NIL;
}

}  // namespace

// The remaining arguments are left for the :ISNEW that the send follows up with.
CellRef class_new() {
    CellRef k = next_class_arg();
    int32_t total = ivar_total(k);
    if (total < 0) bad_instance_variable_count();
    return new_object(k, total);
}

CellRef class_isnew() {
    Protected k(next_class_arg());
    Protected ivars(next_list_arg());
    Protected cvars(more_args() ? next_list_arg() : NIL);
    Protected superclass(more_args() ? next_class_arg() : object_class);
    check_no_more_args();
    int64_t count = counted_length(ivars);
    int64_t total = count + ivar_total(superclass);
    if (total > INT32_MAX) bad_instance_variable_count();
    Protected cvals(cvars == NIL ? NIL : new_array(static_cast<int>(counted_length(cvars))));
    set_slot(k, class_slot::Ivars, ivars);
    set_slot(k, class_slot::Cvars, cvars);
    set_slot(k, class_slot::Superclass, superclass);
    set_slot(k, class_slot::Cvals, cvals);
    set_slot(k, class_slot::IvarCount, make_integer(static_cast<int32_t>(count)));
    set_slot(k, class_slot::IvarTotal, make_integer(static_cast<int32_t>(total)));
    return k;
}

// The closure is made before anything changes, so a bad lambda list leaves
// the class as it was.
CellRef class_answer() {
    Protected k(next_class_arg());
    Protected selector(next_symbol_arg());
    Protected formals(next_list_arg());
    Protected body(next_list_arg());
    check_no_more_args();
    Protected lambda_list(make_cons(sym::self, formals));
    Protected method(make_closure(selector, sym::lambda, lambda_list, body, LexicalEnvironment, FunctionEnvironment));
    Protected pair(own_message(k, selector));
    if (pair == NIL) {
        pair = make_cons(selector, NIL);
        set_slot(k, class_slot::Messages, make_cons(pair, slot(k, class_slot::Messages)));
    }
    set_cdr(pair, method);
    return k;
}

}  // namespace korva
