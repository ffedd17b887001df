// DEFSTRUCT: a record type made of ordinary closures (constructor, predicate,
// copier, accessors and their SETF functions) that call the structure
// primitives.
#include <string>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "lists/list_test.h"
#include "objects/object_builtins.h"
#include "symbols/package.h"
#include "symbols/package_registry.h"
#include "symbols/property_list.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"

namespace korva {

namespace {

std::string print_name(CellRef symbol) { return std::string(symbol_name_view(symbol)); }

// Interns in the package that is current when DEFSTRUCT runs, so every generated name lands there.
CellRef intern_here(const std::string& name) { return intern_symbol(name, coerce_package(current_package())); }

// A default form becomes (W): W a closure of no parameters over the
// DEFSTRUCT's environment, so that each construction computes it afresh.
CellRef wrap_default(CellRef form) {
    // No form means no default, and the entry's init stays NIL.
    if (form == NIL) return NIL;
    Protected body(make_list(form));
    Protected initialiser(make_closure(NIL, sym::lambda, NIL, body, LexicalEnvironment, FunctionEnvironment));
    // The entry's init becomes the call form (W).
    return make_list(initialiser);
}

// A function of its own name, closed over nothing.
void define_function(CellRef name, CellRef lambda_list, CellRef form) {
    ProtectGuard guard(name);
    Protected body(make_list(form));
    CellRef function = make_closure(name, sym::lambda, lambda_list, body, NIL, NIL);
    // Installs the closure as the symbol's global function, replacing any earlier one.
    set_slot(name, SymbolFunctionSlot, function);
}

class StructDefinition {
public:
    // Accessor names default to the structure name, a dash, then the slot name: FOO with slot X
    // gives FOO-X.
    explicit StructDefinition(CellRef name) : name_(name), prefix_(print_name(name) + "-") {}

    void take_option(CellRef option) {
        // Only list options are accepted. A bare keyword is rejected as unknown.
        if (symbolp(option)) error_with_arg("unknown option", option);
        if (!consp(option) || !symbolp(car(option))) error_with_arg("bad option syntax", option);
        CellRef key = car(option);
        CellRef rest = cdr(option);
        if (key == sym::key_conc_name) {
            if (!consp(rest) || !symbolp(car(rest))) error_with_arg("expecting a symbol", rest);
            // The new prefix replaces the whole default and adds no dash. Options are read before
            // own slots are defined, but slots from an :INCLUDE that comes earlier in the options
            // were already named with the old prefix.
            prefix_ = print_name(car(rest));
        } else if (key == sym::key_include) {
            include(rest);
        } else if (key == sym::key_print_function) {
            if (!consp(rest) || !symbolp(car(rest))) error_with_arg("expecting a print function name", rest);
            // The print function's name goes on the structure name's property list under
            // struct_print_function.
            put_property(name_, car(rest), sym::struct_print_function);
        } else {
            error_with_arg("unknown option", option);
        }
    }

    // A symbol, or a list of a symbol and an optional default form.
    void take_slot_description(CellRef description) {
        ProtectGuard guard(description);
        if (symbolp(description)) return define_slot(description, NIL);
        if (!consp(description) || !symbolp(car(description)))
            error_with_arg("bad slot description", description);
        CellRef rest = cdr(description);
        // Only the first form after the slot name is its default, and later forms are ignored.
        Protected init(wrap_default(consp(rest) ? car(rest) : NIL));
        define_slot(car(description), init);
    }

    void define_constructor_and_friends() {
        // The entries are stored under struct_slots, where a later :INCLUDE of this type reads
        // them.
        put_property(name_, entries_.list(), sym::struct_slots);
        std::string name = print_name(name_);
        Protected quoted_name(make_list(sym::quote, name_));
        Protected constructor(intern_here("MAKE-" + name));
        // The constructor takes (&KEY (slot init) ...) and calls (%MAKE-STRUCT 'NAME slot ...),
        // with the slots in definition order. (DEFSTRUCT POINT X (Y 0)) makes MAKE-POINT with (X
        // NIL) (Y (W)) calling (%MAKE-STRUCT 'POINT X Y).
        Protected lambda_list(make_cons(sym::amp_key, entries_.list()));
        Protected call(make_cons(quoted_name, variables_.list()));
        call = make_cons(sym::pct_make_struct, call);
        Protected body(make_list(call));
        CellRef function =
            make_closure(constructor, sym::lambda, lambda_list, body, LexicalEnvironment, FunctionEnvironment);
        set_slot(constructor, SymbolFunctionSlot, function);

        // NAME-P tests (%STRUCT-TYPE-P 'NAME X), and COPY-NAME calls (%COPY-STRUCT X). Both use
        // the one-parameter list (X).
        Protected parameters(make_list(sym::x));
        Protected test(make_list(sym::pct_struct_type_p, quoted_name, sym::x));
        define_function(intern_here(name + "-P"), parameters, test);
        Protected copy(make_list(sym::pct_copy_struct, sym::x));
        define_function(intern_here("COPY-" + name), parameters, copy);
    }

private:
    // (:INCLUDE name overrides...): the included type's slots first, then the
    // overrides replace their defaults.
    void include(CellRef rest) {
        ProtectGuard guard(rest);
        if (!consp(rest) || !symbolp(car(rest))) error_with_arg("expecting a structure name", rest);
        ConsCount walk;
        for (Protected p(get_property(car(rest), sym::struct_slots)); consp(p); p = cdr(p)) {
            walk.step();
            CellRef entry = car(p);
            // Included entries already hold a wrapped (W) form, so it is passed on unchanged.
            // Entries not shaped as (name init ...) are skipped.
            if (consp(entry) && consp(cdr(entry))) define_slot(car(entry), car(cdr(entry)));
        }
        // Overrides run after all included slots exist, and each must name a slot already defined.
        for (Protected p(cdr(rest)); consp(p); p = cdr(p)) override_default(car(p));
    }

    // A symbol or (slot-name [default]); a symbol or NIL removes the default.
    void override_default(CellRef description) {
        ProtectGuard guard(description);
        CellRef slot_name = description;
        CellRef form = NIL;
        if (consp(description) && symbolp(car(description))) {
            slot_name = car(description);
            if (consp(cdr(description))) form = car(cdr(description));
        } else if (!symbolp(description)) {
            error_with_arg("bad slot description", description);
        }
        Protected entry(find_entry(slot_name));
        if (entry == NIL) error_with_arg("unknown slot name", slot_name);
        // Only the default changes; the slot keeps its index and accessor.
        set_car(cdr(entry), wrap_default(form));
    }

    CellRef find_entry(CellRef slot_name) const {
        // When a name occurs twice, the first entry with that name is the one returned.
        for (CellRef p = entries_.list(); consp(p); p = cdr(p))
            if (car(car(p)) == slot_name) return car(p);
        return NIL;
    }

    // Slot k (counting from 1): the accessor (PREFIX-NAME S) and its SETF
    // function (S X), then the entry (slot-name init-form).
    void define_slot(CellRef slot_name, CellRef init) {
        ProtectGuard guard(slot_name, init);
        // Indexes count from 1 across included and own slots in definition order. The second slot
        // Y of POINT gives POINT-Y, which reads (%STRUCT-REF S 2).
        Protected index(make_integer(++count_));
        Protected accessor(intern_here(prefix_ + print_name(slot_name)));
        Protected parameters(make_list(sym::s));
        Protected read(make_list(sym::pct_struct_ref, sym::s, index));
        define_function(accessor, parameters, read);
        parameters = make_list(sym::s, sym::x);
        Protected write(make_list(sym::pct_struct_set, sym::s, index, sym::x));
        Protected body(make_list(write));
        Protected setter(make_closure(NIL, sym::lambda, parameters, body, NIL, NIL));
        // The setter is found through the accessor's SETF property.
        put_property(accessor, setter, sym::setf);
        entries_.add(make_list(slot_name, init));
        variables_.add(slot_name);
    }

    Protected name_;
    std::string prefix_;
    ListBuilder entries_, variables_;
    int count_ = 0;
};

}  // namespace

CellRef lisp_defstruct() {
    Protected head(next_arg());
    Protected name(head.value);
    Protected options;
    // The head is either NAME or (NAME option ...).
    if (consp(head)) {
        name = car(head);
        options = cdr(head);
    }
    if (!symbolp(name)) bad_argument_type(head);
    StructDefinition definition(name);
    for (; consp(options); options = cdr(options)) definition.take_option(car(options));
    // A leading string is skipped as documentation. Every later argument is a slot description,
    // defined in order after any included slots.
    if (more_args() && stringp(*arg_cursor)) next_arg();  // documentation
    while (more_args()) definition.take_slot_description(next_arg());
    // The constructor is built last because its lambda list needs every entry, overridden defaults
    // included.
    definition.define_constructor_and_friends();
    return name;
}

}  // namespace korva
