// Variable and function lookup through the environments, assignment, and
// constants. Bindings are shallow: slot 0 of a symbol holds its current
// dynamic value; lexical bindings live in the LexicalEnvironment frames.
#pragma once

#include "core/registers.h"
#include "heap/cell.h"
#include "objects/instance_variables.h"
#include "symbols/symbol.h"

namespace korva {

// The visible value, or the UnboundMarker. Inline: every variable reference
// of the evaluator comes here.
inline CellRef lookup_value(CellRef symbol) {
    for (CellRef env = LexicalEnvironment; consp(env); env = cdr(env)) {
        CellRef frame = car(env);
        if (!consp(frame)) continue;
        if (type_byte(car(frame)) == Object) {
            CellRef value;
            if (find_instance_variable(frame, symbol, &value)) return value;
            continue;
        }
        for (CellRef p = frame; consp(p); p = cdr(p)) {
            CellRef entry = car(p);
            if (consp(entry) && car(entry) == symbol) return cdr(entry);
        }
    }
    return global_value(symbol);
}
// The "unbound variable" retry of symbol_value.
CellRef symbol_value_after_unbound(CellRef symbol);
// The visible value; "unbound variable" (continuable) until there is one.
inline CellRef symbol_value(CellRef symbol) {
    CellRef value = lookup_value(symbol);
    return value != UnboundMarker ? value : symbol_value_after_unbound(symbol);
}
// Assigns the visible binding, or the global value when there is none.
CellRef set_value(CellRef symbol, CellRef value);

// The visible function binding, or the UnboundMarker.
CellRef lookup_function(CellRef symbol);
// The visible function; "unbound function" (continuable) until there is one.
CellRef symbol_function(CellRef symbol);

// Stores the value and makes the symbol a constant, with no checks.
void define_constant(CellRef symbol, CellRef value);
// "can't assign/bind to constant" when the symbol is a constant.
void check_not_constant(CellRef symbol);

}  // namespace korva
