/*
 * Checks and stores the values behind DEFCONSTANT, DEFPARAMETER and DEFVAR, after the special
 * forms have evaluated what they need.
 */
#include "symbols/definitions.h"

#include "core/equality.h"

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/watched_values.h"
#include "heap/vector_space.h"
#include "streams/messages.h"
#include "symbols/symbol.h"
#include "symbols/variables.h"

namespace korva {

namespace {


void warn_constant_redefinition(CellRef symbol) {
    // Printing the symbol may allocate, so it is protected for the collector first.
    ProtectGuard guard(symbol);
    error_output_text("WARNING-- redefinition of constant ");
    error_output_object(symbol);
    error_output_text("\n");
}

}  // namespace

void establish_constant(CellRef symbol, CellRef value) {
    if (symbol == NIL) error_no_arg("can't redefine NIL");
    if (is_special(symbol)) {
        if (!is_constant(symbol)) error_with_arg("can't make special variable into a constant", symbol);
        // eql decides what counts as a change. Redefining with the same fixnum gives no warning,
        // while a fresh but equal string does.
        if (!eql(global_value(symbol), value)) {
            // The value is protected too, because the warning's output may allocate before
            // define_constant stores it.
            ProtectGuard guard(value);
            warn_constant_redefinition(symbol);
        }
    }
    define_constant(symbol, value);
}

void define_parameter(CellRef symbol, CellRef value) {
    set_global_value(symbol, value);
    set_symbol_flags(symbol, SpecialFlags);
}

bool defvar_needs_value(CellRef symbol) {
    check_not_constant(symbol);
    if (is_unbound(global_value(symbol))) return true;
    // An existing global value is kept as it is; only the special flags are set.
    set_symbol_flags(symbol, SpecialFlags);
    return false;
}

}  // namespace korva
