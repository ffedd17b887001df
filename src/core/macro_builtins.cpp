// MACROEXPAND, MACROEXPAND-1, EVALHOOK and APPLYHOOK.
#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/context.h"
#include "core/core_builtins.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// Sets the multiple-value count to two and returns the first value, so a caller that takes one
// value sees the primary one.
CellRef two_values(CellRef first, CellRef second) {
    MultipleValues.count = 2;
    MultipleValues.values[0] = first;
    MultipleValues.values[1] = second;
    return first;
}

// Binds the two hooks for the duration of a scope. An exit through a context
// frame undoes the bindings there; a normal exit undoes them here.
class HookBindings {
public:
    // saved_ is the binding state from before both hooks were bound; the guard keeps the two
    // values protected while they are bound.
    HookBindings(CellRef evalhook, CellRef applyhook) : saved_(DynamicBindings) {
        ProtectGuard guard(evalhook, applyhook);
        bind_special(sym::evalhook, evalhook);
        bind_special(sym::applyhook, applyhook);
    }
    // There is no destructor, so each normal return path calls undo itself before returning.
    void undo() { undo_dynamic_bindings(saved_); }

private:
    CellRef saved_;
};

}  // namespace

// Expands until the form is no macro call; the second value is T only when the result is a
// different object from form.
CellRef lisp_macroexpand() {
    CellRef form = next_arg();
    check_no_more_args();
    CellRef expansion = expand_macros(form);
    return two_values(expansion, expansion != form ? sym::t : NIL);
}

// Only a cons whose car is a non-NIL symbol is tried; anything else, or a head without a macro,
// comes back unchanged with NIL.
CellRef lisp_macroexpand_1() {
    CellRef form = next_arg();
    check_no_more_args();
    if (consp(form) && symbolp(car(form)) && car(form) != NIL) {
        CellRef expansion;
        if (expand_macro_once(lookup_function(car(form)), cdr(form), &expansion)) return two_values(expansion, sym::t);
    }
    return two_values(form, NIL);
}

// The optional environment must be a list: its car becomes the lexical environment and its cdr the
// function environment, and NIL gives both empty.
CellRef lisp_evalhook() {
    CellRef form = next_arg();
    CellRef evalhook = next_arg();
    CellRef applyhook = next_arg();
    CellRef environment = NIL;
    if (more_args()) {
        environment = next_arg();
        if (!listp(environment)) bad_argument_type(environment);
    }
    check_no_more_args();
    Protected lexical(LexicalEnvironment), function(FunctionEnvironment);
    HookBindings bindings(evalhook, applyhook);
    LexicalEnvironment = consp(environment) ? car(environment) : NIL;
    FunctionEnvironment = consp(environment) ? cdr(environment) : NIL;
    // The result stays protected while the bindings are undone and the saved environments are put
    // back.
    Protected result(eval_form_unhooked(form));
    bindings.undo();
    LexicalEnvironment = lexical;
    FunctionEnvironment = function;
    return result;
}

// Each element of arguments is pushed as one argument and n counts them; the loop stops at the
// first non-cons, so a dotted tail is ignored.
CellRef lisp_applyhook() {
    CellRef function = next_arg();
    CellRef arguments = next_arg();
    CellRef evalhook = next_arg();
    CellRef applyhook = next_arg();
    check_no_more_args();
    HookBindings bindings(evalhook, applyhook);
    CellRef* base = open_frame(function);
    int n = 0;
    for (CellRef p = arguments; consp(p); p = cdr(p), ++n) push_arg(car(p));
    close_frame(base, n);
    Protected result(apply_frame(n));
    bindings.undo();
    return result;
}

}  // namespace korva
