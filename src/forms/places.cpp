// Storing into place forms: the built-in places, then the *SETF* and
// *SETF-LAMBDA* properties of the place's operator.
#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "core/watched_values.h"
#include "forms/assignment.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/hash_table.h"
#include "symbols/property_list.h"
#include "symbols/symbol.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// Walks the sub-forms of a place form, evaluating them on request.
class PlaceArgs {
public:
    // rest_ is protected, so the forms still to be read survive any collection that evaluating
    // earlier forms causes.
    explicit PlaceArgs(CellRef forms) : rest_(forms) {}

    CellRef next_form() {
        if (!consp(rest_)) error_no_arg("too few arguments");
        CellRef form = car(rest_);
        rest_ = cdr(rest_);
        return form;
    }
    CellRef next_value() { return eval_form(next_form()); }
    CellRef next_value_of_type(CellType type) {
        CellRef value = next_value();
        if (type_byte(value) != type) bad_argument_type(value);
        return value;
    }
    // A default form is accepted and never evaluated.
    void skip_optional() {
        if (consp(rest_)) rest_ = cdr(rest_);
    }
    void check_no_more() {
        if (rest_ != NIL) error_with_arg("too many arguments", rest_);
    }
    CellRef rest() const { return rest_; }

private:
    Protected rest_;
};

// Only ELT passes lists_too; AREF accepts only strings and arrays. Example: index 2 in (A B C)
// walks to (C) and replaces C. A negative index skips the walk and is then rejected.
void store_into_sequence(CellRef container, CellRef index_cell, CellRef value, bool lists_too) {
    int32_t index = fixnum_value(index_cell);
    if (lists_too && listp(container)) {
        CellRef p = container;
        for (int32_t i = 0; i < index && consp(p); ++i) p = cdr(p);
        if (index < 0 || !consp(p)) error_with_arg("index out of range", index_cell);
        set_car(p, value);
        return;
    }
    switch (type_byte(container)) {
        case String:
            if (index < 0 || index >= string_length(container)) error_with_arg("index out of range", index_cell);
            if (type_byte(value) != Character) error_with_arg("strings only contain characters", value);
            string_text(container)[index] = static_cast<char>(character_code(value));
            return;
        case Array:
            if (index < 0 || index >= slot_count(container)) error_with_arg("index out of range", index_cell);
            set_slot(container, index, value);
            return;
        default:
            break;
    }
    bad_argument_type(container);
}

void set_nth(PlaceArgs& args, CellRef value) {
    // The index form is evaluated before the list form, in the place's order. An index past the
    // end stores nothing and raises no error.
    int32_t index = fixnum_value(args.next_value_of_type(Fixnum));
    CellRef list = args.next_value();
    if (!listp(list)) bad_argument_type(list);
    args.check_no_more();
    for (; index > 0 && consp(list); --index) list = cdr(list);
    if (consp(list)) set_car(list, value);
}

void set_getf(PlaceArgs& args, CellRef value) {
    Protected inner_place(args.next_form());
    if (!symbolp(inner_place) && !consp(inner_place)) error_with_arg("bad place form", inner_place);
    // The inner place is evaluated here to read the list, and again by set_place if the list has
    // to grow.
    Protected plist(eval_form(inner_place));
    Protected indicator(args.next_value());
    args.skip_optional();
    args.check_no_more();
    CellRef cell = find_property(plist, indicator);
    // An existing indicator is updated in place through the cell find_property returns.
    if (cell != NIL) {
        set_car(cell, value);
        return;
    }
    // Otherwise the pair goes on the front. Example: P = (:B 2) becomes (:A 1 :B 2) for indicator
    // :A and value 1, and is stored back into P.
    Protected extended(make_cons(value, plist));
    extended = make_cons(indicator, extended);
    if (consp(inner_place))
        set_place(inner_place, extended);
    else
        set_value(inner_place, extended);
}

// An operator's *SETF* function gets the place's values and the new value;
// its *SETF-LAMBDA* function gets the forms and returns a form to evaluate.
void set_by_property(CellRef op, PlaceArgs& args, CellRef value) {
    CellRef setter = get_property(op, sym::setf);
    // *SETF* is preferred over *SETF-LAMBDA* when both are present.
    bool evaluated = setter != NIL;
    if (!evaluated) setter = get_property(op, sym::setf_lambda);
    if (setter == NIL) error_no_arg("bad place form");
    CellRef* base = open_frame(setter);
    int n = 0;
    // The call gets n sub-forms, or their values for *SETF*, with the new value last, making n + 1
    // arguments. Example: (SETF (FOO A B) V) through *SETF* calls the setter with the values of A,
    // B and V.
    for (; consp(args.rest()); ++n) push_arg(evaluated ? args.next_value() : args.next_form());
    push_arg(value);
    close_frame(base, n + 1);
    Protected result(apply_frame(n + 1));
    // The form returned by *SETF-LAMBDA* is evaluated for its effect, and its value is dropped.
    if (!evaluated) eval_form(result);
}

}  // namespace

void set_place(CellRef place, CellRef value) {
    // The place and the value are guarded while the sub-forms are evaluated, because evaluation
    // can allocate.
    ProtectGuard guard(place, value);
    CellRef op = car(place);
    if (!symbolp(op)) bad_argument_type(op);
    PlaceArgs args(cdr(place));
    if (op == sym::get) {
        Protected symbol(args.next_value_of_type(Symbol));
        Protected indicator(args.next_value());
        args.skip_optional();
        args.check_no_more();
        // The call passes the symbol, then the value, then the indicator; GET's optional default
        // form is skipped unevaluated.
        put_property(symbol, value, indicator);
    } else if (op == sym::symbol_value || op == sym::symbol_function || op == sym::symbol_plist) {
        CellRef symbol = args.next_value_of_type(Symbol);
        args.check_no_more();
        // Slot 1 receives SYMBOL-FUNCTION and slot 2 SYMBOL-PLIST. Only the value is checked
        // against constants and stored through set_global_value.
        int index = op == sym::symbol_value ? 0 : op == sym::symbol_function ? 1 : 2;
        if (index == 0 && is_constant(symbol)) error_with_arg("can't assign/bind to constant", symbol);
        if (index == 0)
            set_global_value(symbol, value);
        else
            set_slot(symbol, index, value);
    } else if (op == sym::car || op == sym::cdr) {
        CellRef cell = args.next_value_of_type(Cons);
        args.check_no_more();
        if (op == sym::car)
            set_car(cell, value);
        else
            set_cdr(cell, value);
    } else if (op == sym::nth) {
        set_nth(args, value);
    } else if (op == sym::aref || op == sym::elt) {
        // The container is protected while the index form is evaluated.
        Protected container(args.next_value());
        CellRef index = args.next_value_of_type(Fixnum);
        args.check_no_more();
        store_into_sequence(container, index, value, op == sym::elt);
    } else if (op == sym::gethash) {
        // The key is protected while the table form is evaluated; the GETHASH default form is
        // skipped.
        Protected key(args.next_value());
        CellRef table = args.next_value();
        args.skip_optional();
        args.check_no_more();
        hash_put(key, table, value);
    } else if (op == sym::getf) {
        set_getf(args, value);
    } else {
        // Any other operator must carry a *SETF* or *SETF-LAMBDA* property, or the place is an
        // error.
        set_by_property(op, args, value);
    }
}

}  // namespace korva
