/*
 * Builds the two classes the object system starts from and keeps them in class_class and
 * object_class, which are registered as collector roots. CLASS must be made before OBJECT: while
 * class_class is still NIL, make_named_class makes CLASS its own class, and OBJECT then becomes an
 * instance of CLASS. CLASS gets OBJECT as superclass and the names of its eight variables as
 * IVARS, and OBJECT's superclass is left NIL. Both classes get their built-in methods as (selector
 * . subr) pairs on MESSAGES. After a workspace image is loaded, find_initial_classes looks both up
 * again by their constants instead.
 */
#include "objects/initial_classes.h"

#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "objects/class_layout.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"
#include "symbols/variables.h"

namespace korva {

CellRef class_class = NIL;
CellRef object_class = NIL;

namespace {

// The unnamed PrimitiveTable rows of the built-in methods.
struct BuiltinMethod {
    const char* selector;
    int row;
};
constexpr BuiltinMethod ClassMethods[] = {{":NEW", 10}, {":ISNEW", 11}, {":ANSWER", 12}};
constexpr BuiltinMethod ObjectMethods[] = {{":ISNEW", 13}, {":CLASS", 14}, {":SHOW", 15}, {":PRIN1", 16}};

// Pushed in this order, so the list reads MESSAGES first.
constexpr const char* ClassVariableNames[] = {"PNAME",      "IVARTOTAL", "IVARCNT", "SUPERCLASS",
                                              "CVALS",      "CVARS",     "IVARS",   "MESSAGES"};

// An instance of CLASS named by a constant, with the given instance-variable
// count; its superclass is OBJECT (NIL while OBJECT is being made).
CellRef make_named_class(const char* name, int ivar_count) {
    Protected k(new_object(class_class, ClassVariableCount));
    // Only while CLASS itself is being made: slot 0, the class, points back at the new object, so
    // CLASS is an instance of itself.
    if (class_class == NIL) set_slot(k, 0, k);
    set_slot(k, class_slot::IvarCount, make_integer(ivar_count));
    set_slot(k, class_slot::IvarTotal, make_integer(ivar_count));
    set_slot(k, class_slot::Pname, make_string_from_text(name));
    set_slot(k, class_slot::Superclass, object_class);
    define_constant(intern_system_symbol(name), k);
    return k;
}

template <size_t N>
void install_methods(CellRef k, const BuiltinMethod (&methods)[N]) {
    Protected klass(k);
    for (const BuiltinMethod& m : methods) {
        Protected method(new_subr(1, m.row));
        Protected pair(make_cons(intern_system_symbol(m.selector), method));
        // Each pair goes on the front of MESSAGES, so the last selector in the table ends up first
        // in the list.
        set_slot(klass, class_slot::Messages, make_cons(pair, slot(klass, class_slot::Messages)));
    }
}

}  // namespace

void make_initial_classes() {
    // The globals are registered before any allocation below, so they stay roots through any
    // collection those allocations start.
    register_root(&class_class);
    register_root(&object_class);
    class_class = make_named_class("CLASS", ClassVariableCount);
    object_class = make_named_class("OBJECT", 0);
    set_slot(class_class, class_slot::Superclass, object_class);
    for (const char* name : ClassVariableNames) {
        Protected symbol(intern_system_symbol(name));
        set_slot(class_class, class_slot::Ivars, make_cons(symbol, slot(class_class, class_slot::Ivars)));
    }
    install_methods(class_class, ClassMethods);
    install_methods(object_class, ObjectMethods);
    set_slot(object_class, class_slot::Superclass, NIL);
}

void find_initial_classes() {
    register_root(&class_class);
    register_root(&object_class);
    class_class = global_value(intern_system_symbol("CLASS"));
    object_class = global_value(sym::object);
}

}  // namespace korva
