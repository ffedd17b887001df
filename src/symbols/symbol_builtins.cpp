/*
 * The global value or global function slot of a single symbol argument is reset to the
 * UnboundMarker, and the symbol is returned.
 */
#include "symbols/symbol_builtins.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/watched_values.h"
#include "symbols/symbol.h"

namespace korva {

CellRef lisp_makunbound() {
    CellRef symbol = next_symbol_arg();
    check_no_more_args();
    // A constant is refused; any other symbol also loses its special flag.
    if (is_constant(symbol)) error_with_arg("can't unbind constant", symbol);
    set_global_value(symbol, UnboundMarker);
    set_symbol_flags(symbol, OrdinaryFlags);
    return symbol;
}

CellRef lisp_fmakunbound() {
    CellRef symbol = next_symbol_arg();
    check_no_more_args();
    set_slot(symbol, SymbolFunctionSlot, UnboundMarker);
    return symbol;
}

}  // namespace korva
