#include "symbols/definitions.h"

#include "core/errors.h"
#include "core/protect_stack.h"
#include "heap/vector_space.h"
#include "streams/messages.h"
#include "symbols/symbol.h"
#include "symbols/variables.h"

namespace korva {

namespace {

bool same_number_part(CellRef a, CellRef b, bool integer) {
    return integer ? fixnum_value(a) == fixnum_value(b) : flonum_value(a) == flonum_value(b);
}

// Identity, or equal FIXNUMs, FLONUMs or COMPLEX numbers, as EQL compares.
bool eql_values(CellRef a, CellRef b) {
    if (a == b) return true;
    if (type_byte(a) != type_byte(b)) return false;
    switch (type_byte(a)) {
        case Fixnum:
            return fixnum_value(a) == fixnum_value(b);
        case Flonum:
            return flonum_value(a) == flonum_value(b);
        case Complex: {
            CellType part = static_cast<CellType>(type_byte(slot(a, 0)));
            if (part != type_byte(slot(b, 0))) return false;
            bool integer = part == Fixnum;
            return same_number_part(slot(a, 0), slot(b, 0), integer) &&
                   same_number_part(slot(a, 1), slot(b, 1), integer);
        }
        default:
            return false;
    }
}

void warn_constant_redefinition(CellRef symbol) {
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
        if (!eql_values(global_value(symbol), value)) {
            ProtectGuard guard(value);
            warn_constant_redefinition(symbol);
        }
    }
    define_constant(symbol, value);
}

void define_parameter(CellRef symbol, CellRef value) {
    set_slot(symbol, SymbolValueSlot, value);
    set_symbol_flags(symbol, SpecialFlags);
}

bool defvar_needs_value(CellRef symbol) {
    check_not_constant(symbol);
    if (is_unbound(global_value(symbol))) return true;
    set_symbol_flags(symbol, SpecialFlags);
    return false;
}

}  // namespace korva
