/*
 * Dispatches messages: find_method walks the MESSAGES lists from a start class upward and returns
 * the first pair whose car is the selector, together with the class that held it. A built-in
 * method runs as a subr on the current argument cursor; a closure runs with (object . class)
 * consed onto its captured environment, where instance_variables.cpp finds the object's variables.
 * lisp_send, lisp_send_super and the printer hook all go through send_message, which follows a
 * non-NIL :NEW result with :ISNEW.
 */
#include "objects/messages.h"

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "objects/class_layout.h"
#include "objects/instance_variables.h"
#include "objects/object_builtins.h"
#include "reader/printer.h"

namespace korva {

namespace {

struct FoundMethod {
    CellRef method = NIL;
    CellRef klass = NIL;  // the class whose MESSAGES held it
};

bool find_method(CellRef start, CellRef selector, FoundMethod* found) {
    LoopCheck chain(start, start);
    for (CellRef k = start; is_class(k); k = superclass_of(k), chain.step(k)) {
        LoopCheck messages(k, slot(k, class_slot::Messages));
        for (CellRef p = slot(k, class_slot::Messages); consp(p); p = cdr(p), messages.step(p)) {
            CellRef pair = car(p);
            if (consp(pair) && car(pair) == selector) {
                *found = {cdr(pair), k};
                return true;
            }
        }
    }
    return false;
}

// A closure method runs with the method frame (object . class) between its
// parameters and its captured environment.
CellRef apply_method(CellRef method, int n, CellRef* arguments, CellRef object, CellRef klass) {
    ProtectGuard guard(method);
    Protected frame(make_cons(object, klass));
    Protected environment(make_cons(frame, slot(method, 8)));
    return run_closure(method, n, arguments, environment);
}

CellRef call_method(const FoundMethod& found, CellRef object) {
    CellRef method = found.method;
    if (method == NIL) error_with_arg("bad method", NIL);
    if (type_byte(method) == Subr) return set_one_value(handler_of(method)());
    // A closure method must hold LAMBDA in slot 1; anything else is refused as a bad method.
    if (type_byte(method) != Closure || slot(method, 1) != sym::lambda) error_with_arg("bad method", method);
    return apply_method(method, args_remaining, arg_cursor, object, found.klass);
}

}  // namespace

CellRef send_message(CellRef object, CellRef klass, CellRef selector) {
    FoundMethod found;
    if (!find_method(klass, selector, &found)) error_with_arg("no method for this message", selector);
    --arg_cursor;
    ++args_remaining;
    *arg_cursor = object;
    CellRef* arguments = arg_cursor;
    int n = args_remaining;
    CellRef result = call_method(found, object);
    if (selector != sym::key_new || result == NIL) return result;
    // Whatever the :NEW method read, :ISNEW gets every argument after the selector.
    Protected instance(result);
    if (type_byte(instance) != Object) bad_argument_type(instance);
    // Worked case (SEND K :NEW 1 2): the receiver entry holds K and n is 3; the cursor moves to
    // the entry of 1 with 2 left, and the nested send steps back one to put the instance where K
    // was, so :ISNEW sees (instance 1 2).
    arg_cursor = arguments + 1;
    args_remaining = n - 1;
    send_message(instance, slot(instance, 0), sym::key_isnew);
    return set_one_value(instance);
}

CellRef lisp_send() {
    CellRef object = next_object_arg();
    CellRef selector = next_symbol_arg();
    return send_message(object, slot(object, 0), selector);
}

CellRef lisp_send_super() {
    for (CellRef env = LexicalEnvironment; consp(env); env = cdr(env)) {
        CellRef frame = car(env);
        if (!is_method_frame(frame)) continue;
        CellRef selector = next_symbol_arg();
        CellRef klass = cdr(frame);
        // The search starts at the superclass of the class in the nearest method frame; if that
        // cdr is not a class it starts from NIL, finds nothing and raises the no-method error.
        return send_message(car(frame), is_class(klass) ? superclass_of(klass) : NIL, selector);
    }
    error_no_arg("not in a method");
}

void print_object_via_message(CellRef stream, CellRef object) {
    ProtectGuard guard(stream, object);
    PrintLimitsGuard limits;
    ArgCursorGuard cursor;
    CellRef* base = open_frame(NIL);
    push_arg(sym::key_prin1);
    push_arg(stream);
    close_frame(base, 2);
    // The cursor sits on the stream entry with one argument left, so send_message steps back to
    // the :PRIN1 entry and stores the object there: the method reads (object stream).
    arg_cursor = frame_args(base) + 1;
    args_remaining = 1;
    send_message(object, slot(object, 0), sym::key_prin1);
    pop_arg_frame();
}

}  // namespace korva
