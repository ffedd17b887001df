/*
 * Implements the definition special forms, TRACE and UNTRACE, and the multiple-value forms. DEFUN
 * and DEFMACRO store a freshly made closure in slot 1 of the named symbol. DEFCONSTANT,
 * DEFPARAMETER and DEFVAR evaluate their value form with eval_form and hand the symbol to the
 * variable-definition routines. TRACE and UNTRACE edit the list in *TRACELIST*'s value slot,
 * writing the slot through set_global_value so the watched-values byte stays exact. The
 * multiple-value forms read MultipleValues after each eval_form and park values on the ArgStack
 * while other forms run.
 */
#include "forms/definitions.h"

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "core/watched_values.h"
#include "forms/form_support.h"
#include "heap/vector_space.h"
#include "symbols/definitions.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// Macros close over nothing: their bodies never see the bindings around the
// definition.
CellRef define_function(CellRef kind, bool capture_environment) {
    CellRef name = next_symbol_arg();
    CellRef lambda_list = next_list_arg();
    Protected body(remaining_args_list());
    CellRef lexical = capture_environment ? LexicalEnvironment : NIL;
    CellRef functions = capture_environment ? FunctionEnvironment : NIL;
    // The new closure replaces whatever slot 1 held, and the name is the form's value.
    set_slot(name, 1, make_closure(name, kind, lambda_list, body, lexical, functions));
    return name;
}

// The documentation argument is accepted and ignored.
void skip_documentation() {
    if (more_args()) next_arg();
    check_no_more_args();
}

}  // namespace

CellRef lisp_defun() { return define_function(sym::lambda, true); }
CellRef lisp_defmacro() { return define_function(sym::macro, false); }

CellRef lisp_defconstant() {
    Protected symbol(next_symbol_arg());
    CellRef form = next_arg();
    skip_documentation();
    establish_constant(symbol, eval_form(form));
    return symbol;
}

CellRef lisp_defparameter() {
    Protected symbol(next_symbol_arg());
    CellRef form = next_arg();
    skip_documentation();
    check_not_constant(symbol);
    define_parameter(symbol, eval_form(form));
    return symbol;
}

CellRef lisp_defvar() {
    Protected symbol(next_symbol_arg());
    // The value form is optional, and it is evaluated only when defvar_needs_value asks for it.
    CellRef form = more_args() ? next_arg() : NIL;
    skip_documentation();
    if (defvar_needs_value(symbol)) define_parameter(symbol, eval_form(form));
    return symbol;
}

// *TRACELIST* is read and written in its value slot directly.
CellRef lisp_trace() {
    while (more_args()) {
        CellRef symbol = next_symbol_arg();
        CellRef traced = slot(sym::tracelist, 0);
        // New names go on the front of the list, and a name already listed is left alone, so
        // tracing a name twice adds no duplicate.
        if (!memq(symbol, traced)) set_global_value(sym::tracelist, make_cons(symbol, traced));
    }
    return slot(sym::tracelist, 0);
}

namespace {

void unlink_first(CellRef symbol) {
    CellRef list = slot(sym::tracelist, 0);
    if (!consp(list)) return;
    if (car(list) == symbol) {
        set_global_value(sym::tracelist, cdr(list));
        return;
    }
    ConsCount walk;
    for (CellRef p = list; consp(cdr(p)); p = cdr(p)) {
        walk.step();
        if (car(cdr(p)) == symbol) {
            // Only the first occurrence is removed. Splicing a later cell leaves the value slot
            // unchanged, so no refresh of the watched byte is needed here.
            set_cdr(p, cdr(cdr(p)));
            return;
        }
    }
}

}  // namespace

CellRef lisp_untrace() {
    // With no arguments, UNTRACE clears the whole list.
    if (!more_args()) set_global_value(sym::tracelist, NIL);
    while (more_args()) unlink_first(next_symbol_arg());
    return slot(sym::tracelist, 0);
}

CellRef lisp_multiple_value_call() {
    CellRef function = eval_form(next_arg());
    FormSpan forms = take_remaining_forms();
    // The values of each form are pushed as arguments in order, so (MULTIPLE-VALUE-CALL F (VALUES
    // 1 2) 3) calls F with 1, 2 and 3.
    CellRef* base = open_frame(function);
    int n = 0;
    for (int i = 0; i < forms.count; ++i) {
        eval_form(forms.at[i]);
        for (int v = 0; v < MultipleValues.count; ++v, ++n) push_arg(MultipleValues.values[v]);
    }
    close_frame(base, n);
    return apply_frame(n);
}

CellRef lisp_multiple_value_prog1() {
    if (!more_args()) return set_one_value(NIL);
    eval_form(next_arg());
    FormSpan rest = take_remaining_forms();
    CellRef* saved_top = arg_stack.top;
    int count = MultipleValues.count;
    // The first form's values are parked on the ArgStack above saved_top. They are copied back
    // after the other forms have run, and then the stack is cut back to saved_top.
    for (int v = 0; v < count; ++v) push_arg(MultipleValues.values[v]);
    for (int i = 0; i < rest.count; ++i) eval_form(rest.at[i]);
    for (int v = 0; v < count; ++v) MultipleValues.values[v] = saved_top[v];
    MultipleValues.count = count;
    arg_stack.top = saved_top;
    return count > 0 ? MultipleValues.values[0] : NIL;
}

CellRef lisp_nth_value() {
    int32_t index = fixnum_value(next_fixnum_arg());
    CellRef form = next_arg();
    check_no_more_args();
    eval_form(form);
    // A negative index, or one beyond the number of values produced, gives NIL.
    if (index < 0 || index >= MultipleValues.count) return NIL;
    return MultipleValues.values[index];
}

}  // namespace korva
