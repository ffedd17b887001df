// SET, MARK-AS-SPECIAL, GENSYM, MAKE-SYMBOL, INTERN, the symbol slot readers
// and the property-list functions.
#include <cstdio>
#include <string>

#include "core/watched_values.h"
#include "core/arg_fetch.h"
#include "core/core_builtins.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "symbols/package_registry.h"
#include "symbols/property_list.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// Shared by every GENSYM call: the prefix and the number the next name gets. Starting from "G" and
// 1, the first two calls return G1 and G2.
struct GensymState {
    std::string prefix = "G";
    long counter = 1;
};
GensymState gensym_state;

// GENSYM keeps at most this many characters of a new prefix; MAKE-SYMBOL and INTERN reject names
// longer than MaxSymbolName, so a 99-character name passes and a 100-character one errors.
constexpr size_t MaxGensymPrefix = 100;
constexpr int MaxSymbolName = 99;

// The checks MAKE-SYMBOL and INTERN apply to a new name.
void check_symbol_name(CellRef name) {
    if (string_length(name) > MaxSymbolName) error_with_arg("too long", name);
    // Any byte from 0 through 31 rejects the whole name; bytes are read unsigned, so values 128
    // and up pass.
    for (unsigned char c : string_view_of(name))
        if (c <= 31) error_with_arg("non-printing characters", name);
}

// Reads a symbol slot, asking the user again while it is unbound.
CellRef bound_slot(int which, const char* message) {
    CellRef s = next_symbol_arg();
    check_no_more_args();
    CellRef value = slot(s, which);
    // continuable_error returns only if the user continues; the slot is then read again, so
    // binding the symbol from the break ends the loop, and it repeats while the slot stays
    // unbound.
    while (is_unbound(value)) {
        continuable_error("try evaluating symbol again", message, s);
        value = slot(s, which);
    }
    return value;
}

CellRef property_value(CellRef plist, CellRef indicator, CellRef default_value) {
    CellRef place = find_property(plist, indicator);
    // find_property gives the place whose car holds the value, or NIL when the indicator is
    // absent, so a stored NIL comes back as NIL and only a missing indicator yields the default.
    return place == NIL ? default_value : car(place);
}

}  // namespace

CellRef lisp_set() {
    CellRef s = next_symbol_arg();
    CellRef value = next_arg();
    check_no_more_args();
    check_not_constant(s);
    set_global_value(s, value);
    return value;
}

CellRef lisp_mark_as_special() {
    CellRef s = next_symbol_arg();
    // The second argument is read only when present; any non-NIL value makes the symbol constant
    // rather than just special.
    bool constant = more_args() && next_arg() != NIL;
    check_no_more_args();
    set_symbol_flags(s, constant ? ConstantFlags : SpecialFlags);
    return NIL;
}

CellRef lisp_gensym() {
    if (more_args()) {
        CellRef x = next_arg();
        if (fixnump(x)) {
            gensym_state.counter = fixnum_value(x);
        } else if (stringp(x) || (symbolp(x) && x != NIL)) {
            std::string_view name = stringp(x) ? string_view_of(x) : symbol_name_view(x);
            gensym_state.prefix = std::string(name.substr(0, MaxGensymPrefix));
        } else {
            bad_argument_type(x);
        }
    }
    check_no_more_args();
    std::string name = gensym_state.prefix + std::to_string(gensym_state.counter);
    ++gensym_state.counter;
    return new_symbol(name);
}

CellRef lisp_make_symbol() {
    CellRef name = next_string_arg();
    check_no_more_args();
    check_symbol_name(name);
    std::string copy(string_view_of(name));
    return new_symbol(copy);
}

CellRef lisp_intern() {
    CellRef name = next_string_arg();
    // Without a second argument the package is the current global value of *PACKAGE*; the name is
    // checked before the package is coerced.
    Protected package(more_args() ? next_arg() : global_value(sym::package));
    check_no_more_args();
    check_symbol_name(name);
    package = coerce_package(package);
    std::string text(string_view_of(name));
    Protected symbol(intern_symbol(text, package));
    CellRef status = sym::key_internal;
    // The symbol is interned first, then find_symbol reports where it lives; any code other than
    // external or inherited is reported as :INTERNAL.
    switch (find_symbol(text, package).code) {
        case FoundExternal: status = sym::key_external; break;
        case FoundInherited: status = sym::key_inherited; break;
        default: break;
    }
    // Two values: the symbol, also returned as the primary value, and the status keyword.
    MultipleValues.count = 2;
    MultipleValues.values[0] = symbol;
    MultipleValues.values[1] = status;
    return symbol;
}

CellRef lisp_symbol_name() {
    CellRef s = next_symbol_arg();
    check_no_more_args();
    return symbol_name(s);
}

CellRef lisp_symbol_value() { return bound_slot(SymbolValueSlot, "unbound variable"); }
CellRef lisp_symbol_function() { return bound_slot(SymbolFunctionSlot, "unbound function"); }

CellRef lisp_symbol_plist() {
    CellRef s = next_symbol_arg();
    check_no_more_args();
    return symbol_plist(s);
}

CellRef lisp_get() {
    CellRef s = next_symbol_arg();
    CellRef indicator = next_arg();
    CellRef default_value = more_args() ? next_arg() : NIL;
    check_no_more_args();
    return property_value(symbol_plist(s), indicator, default_value);
}

CellRef lisp_getf() {
    CellRef plist = next_arg();
    CellRef indicator = next_arg();
    CellRef default_value = more_args() ? next_arg() : NIL;
    check_no_more_args();
    return property_value(plist, indicator, default_value);
}

CellRef lisp_putprop() {
    CellRef s = next_symbol_arg();
    // Arguments come as symbol, value, indicator, with the value before the indicator; the value
    // is returned.
    CellRef value = next_arg();
    CellRef indicator = next_arg();
    check_no_more_args();
    put_property(s, value, indicator);
    return value;
}

CellRef lisp_remprop() {
    CellRef s = next_symbol_arg();
    CellRef indicator = next_arg();
    check_no_more_args();
    remove_property(s, indicator);
    return NIL;
}

}  // namespace korva
