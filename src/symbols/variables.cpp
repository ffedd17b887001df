/*
 * The lexical environment is a list of frames. A method frame holds instance variables, and every
 * other frame is a list of (symbol . value) entries. Assignment and function lookup search from
 * the innermost frame outward and fall back to the symbol's global slots. The retry loops look the
 * symbol up again after each continuable error.
 */
#include "symbols/variables.h"

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/watched_values.h"
#include "objects/instance_variables.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

// The same retry text serves the unbound variable and unbound function errors.
const std::string RetryText = "try evaluating symbol again";

// The lexical binding entry of the symbol in a binding frame, or NIL.
CellRef find_binding(CellRef frame, CellRef symbol) {
    for (; consp(frame); frame = cdr(frame)) {
        CellRef entry = car(frame);
        // An entry that is not a cons is skipped.
        if (consp(entry) && car(entry) == symbol) return entry;
    }
    return NIL;
}

}  // namespace

CellRef symbol_value_after_unbound(CellRef symbol) {
    // After the continuable error returns, the whole lookup runs again, so a binding made before
    // continuing is found; the loop repeats while the symbol stays unbound.
    for (;;) {
        CellRef value = lookup_value(symbol);
        if (!is_unbound(value)) return value;
        ProtectGuard guard(symbol);
        continuable_error(RetryText, "unbound variable", symbol);
    }
}

void check_not_constant(CellRef symbol) {
    if (is_constant(symbol)) error_with_arg("can't assign/bind to constant", symbol);
}

CellRef set_value(CellRef symbol, CellRef value) {
    check_not_constant(symbol);
    for (CellRef env = LexicalEnvironment; consp(env); env = cdr(env)) {
        CellRef frame = car(env);
        // In a method frame the symbol is assigned only if it is an instance variable there;
        // otherwise the search goes on outward.
        if (is_method_frame(frame)) {
            if (set_instance_variable(frame, symbol, value)) return value;
            continue;
        }
        CellRef entry = find_binding(frame, symbol);
        if (entry != NIL) {
            // The innermost binding entry is updated in place.
            set_cdr(entry, value);
            return value;
        }
    }
    // With no lexical binding, the global slot is set, which holds the current dynamic value.
    set_global_value(symbol, value);
    return value;
}

CellRef lookup_function(CellRef symbol) {
    for (CellRef env = FunctionEnvironment; consp(env); env = cdr(env)) {
        CellRef entry = find_binding(car(env), symbol);
        if (entry != NIL) return cdr(entry);
    }
    return global_function(symbol);
}

CellRef symbol_function(CellRef symbol) {
    for (;;) {
        CellRef function = lookup_function(symbol);
        if (!is_unbound(function)) return function;
        ProtectGuard guard(symbol);
        continuable_error(RetryText, "unbound function", symbol);
    }
}

// ConstantFlags replaces any earlier flags, so the symbol also becomes special.
void define_constant(CellRef symbol, CellRef value) {
    set_global_value(symbol, value);
    set_symbol_flags(symbol, ConstantFlags);
}

}  // namespace korva
