// The built-in methods of OBJECT: :ISNEW, :CLASS, :SHOW and :PRIN1.
#include <string>

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "objects/class_layout.h"
#include "objects/object_builtins.h"
#include "reader/printer.h"

namespace korva {

namespace {

std::string string_value(CellRef s) { return std::string(string_text(s), string_length(s)); }

// The class's PNAME, when that is a STRING.
bool class_name(CellRef k, std::string* name) {
    if (!is_class(k) || !stringp(slot(k, class_slot::Pname))) return false;
    *name = string_value(slot(k, class_slot::Pname));
    return true;
}

// The text :PRIN1 writes unless a class answers it otherwise.
std::string default_print_text(CellRef object) {
    std::string name;
    if (slot(object, 0) == class_class)
        return address_text(class_name(object, &name) ? "class " + name : "class ???", object);
    return address_text(class_name(slot(object, 0), &name) ? "a " + name : "a ??? object", object);
}

// The number of classes from k upward (a loop is "circular list").
int chain_length(CellRef k) {
    int length = 0;
    LoopCheck chain(k, k);
    for (CellRef c = k; is_class(c); c = superclass_of(c), chain.step(c)) ++length;
    return length;
}

// The instance variables of each class from the object's class upward, each
// class's own in index order. Printing runs :PRIN1 methods, which may change
// the classes: the walk ends after the classes counted beforehand.
void show_variables(CellRef stream, CellRef object) {
    int classes = chain_length(slot(object, 0));
    Protected k(slot(object, 0));
    for (int c = 0; c < classes && is_class(k); ++c, k = superclass_of(k)) {
        int index = first_own_index(k);
        Protected names(slot(k, class_slot::Ivars));
        LoopCheck loop(k, names);
        for (; consp(names); names = cdr(names), ++index, loop.step(names)) {
            int variable_slot = instance_slot(object, index);
            write_text(stream, "  ");
            print_object(stream, car(names), true);
            write_text(stream, " = ");
            print_object(stream, slot(object, variable_slot), true);
            terpri(stream);
        }
    }
}

}  // namespace

CellRef object_isnew() {
    CellRef object = next_object_arg();
    check_no_more_args();
    return object;
}

CellRef object_class_of() {
    CellRef object = next_object_arg();
    check_no_more_args();
    return slot(object, 0);
}

CellRef object_show() {
    Protected object(next_object_arg());
    Protected stream(more_args() ? next_stream_arg(true) : slot(sym::standard_output, 0));
    check_no_more_args();
    write_text(stream, "Object is ");
    print_object(stream, object, true);
    write_text(stream, ", Class is ");
    print_object(stream, slot(object, 0), true);
    terpri(stream);
    show_variables(stream, object);
    return object;
}

// An explicit NIL stream counts the text and discards it (FLATSIZE measures
// objects this way).
CellRef object_prin1() {
    Protected object(next_object_arg());
    Protected stream(slot(sym::standard_output, 0));
    if (more_args()) stream = *arg_cursor == NIL ? next_arg() : next_stream_arg(true);
    check_no_more_args();
    write_text(stream, default_print_text(object));
    return object;
}

}  // namespace korva
