// Calling Lisp functions from built-ins: one-argument calls and the tests of
// the test-and-key protocol.
#include "core/arg_fetch.h"
#include "core/core_builtins.h"
#include "core/equality.h"
#include "core/eval.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/vector_space.h"
#include "symbols/symbol.h"

namespace korva {

// Opens a frame, closes it with a count of 0 and applies it, with nothing to protect.
CellRef call_with_no_args(CellRef function) {
    CellRef* base = open_frame(function);
    close_frame(base, 0);
    return apply_frame(0);
}

// The arguments are protected until they are on the ArgStack: opening a frame
// can allocate.
CellRef call_with_one_arg(CellRef function, CellRef argument) {
    ProtectGuard guard(argument);
    CellRef* base = open_frame(function);
    push_arg(argument);
    close_frame(base, 1);
    return apply_frame(1);
}

// Both arguments stay protected until they are pushed, for the same reason as in
// call_with_one_arg.
CellRef call_with_two_args(CellRef function, CellRef a, CellRef b) {
    ProtectGuard guard(a, b);
    CellRef* base = open_frame(function);
    push_arg(a);
    push_arg(b);
    close_frame(base, 2);
    return apply_frame(2);
}

namespace {

// EQ's native comparison: the same cell reference.
bool identical(CellRef a, CellRef b) { return a == b; }

}  // namespace

// A symbol is first replaced by its global function, so a test given by name qualifies too.
// Anything that is not a Subr after that yields null. Matching is by handler pointer, so only the
// built-ins whose handlers are exactly lisp_eql, lisp_equal or lisp_eq are compared natively.
NativeComparison native_comparison(CellRef function) {
    if (function != NIL && type_byte(function) == Symbol) function = global_function(function);
    if (type_byte(function) != Subr) return nullptr;
    PrimitiveHandler handler = handler_of(function);
    if (handler == lisp_eql) return eql;
    if (handler == lisp_equal) return equal;
    if (handler == lisp_eq) return identical;
    return nullptr;
}

bool test_one(CellRef predicate, CellRef item, CellRef key) {
    // The key's result replaces item before the predicate sees it.
    if (key != NIL) item = call_with_one_arg(key, item);
    return call_with_one_arg(predicate, item) != NIL;
}

bool test_two(CellRef item, CellRef element, CellRef test, CellRef key) {
    // item must survive the call of the key on element, which can allocate.
    ProtectGuard guard(item);
    if (key != NIL) element = call_with_one_arg(key, element);
    if (NativeComparison compare = native_comparison(test)) return compare(item, element);
    return call_with_two_args(test, item, element) != NIL;
}

bool test_two_keyed(CellRef a, CellRef b, CellRef test, CellRef key) {
    // Calling the key on a can allocate, and b must stay reachable through that call and beyond.
    ProtectGuard guard(a, b);
    if (key != NIL) {
        a = call_with_one_arg(key, a);
        b = call_with_one_arg(key, b);
    }
    if (NativeComparison compare = native_comparison(test)) return compare(a, b);
    return call_with_two_args(test, a, b) != NIL;
}

}  // namespace korva
