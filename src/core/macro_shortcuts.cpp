/*
 * Recognises the library's DECLARE and THE macros by the name in the macro's slot 0 and tells the
 * evaluator whether it may skip the form, evaluate only the form inside THE, or must expand as
 * usual; the helpers test symbol names and the shape of the argument list.
 */
#include "core/macro_shortcuts.h"

#include "symbols/symbol.h"

namespace korva {

namespace {

// Only the printed name is compared, so any symbol with that name matches, whatever its package.
bool named(CellRef symbol, std::string_view name) {
    return symbol != NIL && type_byte(symbol) == Symbol && symbol_name_view(symbol) == name;
}

// A SPECIAL declaration cannot be honoured locally: the macro itself reports it.
bool declares_special(CellRef specifiers) {
    for (CellRef p = specifiers; consp(p); p = cdr(p))
        if (consp(car(p)) && named(car(car(p)), "SPECIAL")) return true;
    return false;
}

// True only for a proper list of exactly two elements, as in (FIXNUM X); (THE FIXNUM) or (THE
// FIXNUM X . Y) falls back to expansion.
bool two_elements(CellRef list) { return consp(list) && consp(cdr(list)) && cdr(cdr(list)) == NIL; }

}  // namespace

MacroShortcut macro_shortcut(CellRef macro, CellRef arguments) {
    CellRef name = slot(macro, 0);
    if (named(name, "DECLARE")) return declares_special(arguments) ? MacroShortcut::None : MacroShortcut::Skip;
    if (named(name, "THE") && two_elements(arguments)) return MacroShortcut::EvaluateSecond;
    return MacroShortcut::None;
}

}  // namespace korva
