/*
 * Implements the binding special forms over two environments. LexicalEnvironment is a chain of
 * frames, each a cons whose car holds (symbol . value) pairs and whose cdr is the outer chain;
 * special variables are bound through DynamicBindings instead. LET and LET* share bind_variables,
 * which pushes one frame and differs only in when that frame becomes visible. PROGV binds
 * evaluated symbols dynamically. FLET, LABELS and MACROLET push a frame of closures onto
 * FunctionEnvironment. Each form saves what it changes, runs its body with eval_remaining_forms,
 * and restores it afterwards.
 */
#include "forms/binding.h"

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "forms/form_support.h"
#include "heap/vector_space.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

void check_bindable(CellRef symbol) {
    if (is_constant(symbol)) error_with_arg("can't assign/bind to constant", symbol);
}

// Prepends a new pair to the frame's entry list; the pair stays protected across the second
// allocation.
void add_to_frame(CellRef frame, CellRef symbol, CellRef value) {
    Protected pair(make_cons(symbol, value));
    set_car(frame, make_cons(pair, car(frame)));
}

}  // namespace

void bind_variables(CellRef bindings, bool parallel) {
    Protected rest(bindings);
    Protected frame(make_cons(NIL, LexicalEnvironment));
    Protected pending;  // parallel special bindings, newest first
    Protected value;
    counted_length(bindings);
    // Sequential mode makes the frame visible at once, so each initial value form sees the lexical
    // bindings added before it. Parallel mode installs it only after every value is computed.
    if (!parallel) LexicalEnvironment = frame;
    for (; consp(rest); rest = cdr(rest)) {
        CellRef element = car(rest);
        CellRef symbol = element;
        value = NIL;
        if (consp(element)) {
            symbol = car(element);
            if (!symbolp(symbol)) bad_argument_type(symbol);
            if (!consp(cdr(element))) error_no_arg("too few arguments");
            value = eval_inner(car(cdr(element)));
            if (exit_pending()) return;
        } else if (!symbolp(element)) {
            error_no_arg("bad binding");
        }
        check_bindable(symbol);
        // In parallel mode specials are deferred, because binding one now would let a later
        // initial value form see it.
        if (!is_special(symbol))
            add_to_frame(frame, symbol, value);
        else if (parallel)
            pending = make_cons(make_cons(symbol, value), pending);
        else
            bind_special(symbol, value);
    }
    if (!parallel) return;
    LexicalEnvironment = frame;
    // The deferred pairs are newest first. For (LET ((*X* 1) (*X* 2)) ...), *X* is bound to 2 and
    // then to 1, so the later bind_special, 1, is the innermost.
    for (; consp(pending); pending = cdr(pending)) bind_special(car(car(pending)), cdr(car(pending)));
}

namespace {

CellRef let_form(bool parallel) {
    CellRef bindings = next_list_arg();
    Protected outer(LexicalEnvironment);
    Protected saved_dynamic(DynamicBindings);
    bind_variables(bindings, parallel);
    if (exit_pending()) return NIL;
    CellRef result = eval_remaining_forms();
    LexicalEnvironment = outer;
    undo_dynamic_bindings(saved_dynamic);
    return result;
}

}  // namespace

CellRef lisp_let() { return let_form(true); }
CellRef lisp_let_star() { return let_form(false); }

CellRef lisp_progv() {
    Protected symbols(eval_inner(next_arg()));
    if (exit_pending()) return NIL;
    if (!listp(symbols)) bad_argument_type(symbols);
    Protected values(eval_inner(next_arg()));
    if (exit_pending()) return NIL;
    if (!listp(values)) bad_argument_type(values);
    counted_length(symbols);
    Protected saved_dynamic(DynamicBindings);
    for (; consp(symbols); symbols = cdr(symbols)) {
        CellRef symbol = car(symbols);
        if (!symbolp(symbol)) error_with_arg("expecting a symbol", symbol);
        check_bindable(symbol);
        // Symbols beyond the end of the value list get UnboundMarker, and extra values are
        // ignored. For example, (PROGV '(A B) '(1) ...) binds A to 1 and B to UnboundMarker.
        CellRef value = UnboundMarker;
        if (consp(values)) {
            value = car(values);
            values = cdr(values);
        }
        bind_special(symbol, value);
    }
    CellRef result = eval_remaining_forms();
    undo_dynamic_bindings(saved_dynamic);
    return result;
}

namespace {

enum class FunctionBinding { Flet, Labels, Macrolet };

CellRef function_binding_form(FunctionBinding which) {
    CellRef definitions = next_list_arg();
    Protected outer(FunctionEnvironment);
    // FLET and MACROLET closures keep the outer function environment, so a local function that
    // calls its own name reaches the outer definition, not itself.
    Protected frame(make_cons(NIL, FunctionEnvironment));
    CellRef kind = which == FunctionBinding::Macrolet ? sym::macro : sym::lambda;
    // LABELS closures share the new frame, so they see all its definitions.
    CellRef closure_env = which == FunctionBinding::Labels ? frame.value : outer.value;
    counted_length(definitions);
    for (Protected rest(definitions); consp(rest); rest = cdr(rest)) {
        CellRef definition = car(rest);
        if (!consp(definition)) {
            // An empty definition () is reported as too few arguments, and any other atom as a bad
            // argument type.
            if (definition == NIL) error_no_arg("too few arguments");
            bad_argument_type(definition);
        }
        CellRef name = car(definition);
        if (!symbolp(name)) bad_argument_type(name);
        if (!consp(cdr(definition))) error_no_arg("too few arguments");
        CellRef lambda_list = car(cdr(definition));
        if (!listp(lambda_list)) bad_argument_type(lambda_list);
        // Every closure also captures the current LexicalEnvironment, so local functions see the
        // surrounding variable bindings.
        Protected closure(make_closure(name, kind, lambda_list, cdr(cdr(definition)), LexicalEnvironment, closure_env));
        add_to_frame(frame, name, closure);
    }
    // The frame becomes visible to the body only now, after all closures are built, though LABELS
    // closures already hold it.
    FunctionEnvironment = frame;
    CellRef result = eval_remaining_forms();
    FunctionEnvironment = outer;
    return result;
}

}  // namespace

CellRef lisp_flet() { return function_binding_form(FunctionBinding::Flet); }
CellRef lisp_labels() { return function_binding_form(FunctionBinding::Labels); }
CellRef lisp_macrolet() { return function_binding_form(FunctionBinding::Macrolet); }

}  // namespace korva
