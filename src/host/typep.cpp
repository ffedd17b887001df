/*
 * Decides whether a value matches a type specifier. object_has_type sends a symbol to
 * has_type_named and a cons to has_compound_type, and raises an error for anything else. Compound
 * forms call object_has_type again for their operands. SATISFIES can run any Lisp code, so values
 * that must survive such a call are held on the protect stack.
 */
#include "host/typep.h"

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/counted_walk.h"
#include "core/equality.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/type_names.h"
#include "heap/vector_space.h"
#include "lists/hash_table.h"
#include "symbols/variables.h"

namespace korva {

namespace {

// A symbol counts as a function whatever it names. A list counts only when its head is LAMBDA.
bool is_function_object(CellRef x) {
    switch (type_of_cell(x)) {
        case Subr:
        case Closure:
        case Symbol: return true;
        case Cons: return car(x) == sym::lambda;
        default: return false;
    }
}

bool is_number(CellRef x) {
    CellType t = type_of_cell(x);
    return t == Fixnum || t == Flonum || t == Ratio || t == Complex;
}

// The order of tests matters. T, NULL, ATOM, STREAM and FUNCTION come first, so they apply to any
// value. NIL is answered next: LIST and SYMBOL are true and CONS is false. A STRUCT matches its
// slot-0 name, or STRUCT unless it is a hash table.
bool has_type_named(CellRef x, CellRef specifier) {
    if (specifier == sym::t) return true;
    if (specifier == sym::null) return x == NIL;
    if (specifier == sym::atom) return !consp(x);
    if (specifier == sym::stream) return type_of_cell(x) == FileStream || type_of_cell(x) == UnnamedStream;
    if (specifier == sym::function) return is_function_object(x);
    if (x == NIL) return specifier == sym::list_symbol || specifier == sym::symbol;
    if (type_of_cell(x) == Struct) {
        if (specifier == sym::struct_symbol) return !is_hash_table(x);
        return specifier == slot(x, 0);
    }
    // NUMBER and RATIONAL name sets of codes, not one code. RATIONAL means FIXNUM or RATIO.
    if (specifier == sym::number) return is_number(x);
    if (specifier == sym::rational) return type_of_cell(x) == Fixnum || type_of_cell(x) == Ratio;
    CellType code;
    return type_code_named(specifier, &code) && type_of_cell(x) == code;
}

bool satisfies(CellRef x, CellRef predicate) {
    ArgCursorGuard cursor;
    CellRef* base = open_frame(predicate);
    push_arg(x);
    close_frame(base, 1);
    // Any non-NIL result of the predicate counts as true.
    return apply_frame(1) != NIL;
}

// The class named by a symbol is looked up only for an object: a test of
// any other value needs no class.
bool is_instance_of(CellRef x, CellRef class_spec) {
    if (type_of_cell(x) != Object) return false;
    // A symbol stands for the class held in its value. Any other operand is compared with slot 0
    // directly, so a class object can be given itself.
    CellRef wanted = symbolp(class_spec) ? symbol_value(class_spec) : class_spec;
    return slot(x, 0) == wanted;
}

// (not x) passes this check, while (not) and (not x y) fail it.
bool has_one_operand(CellRef specifier) { return consp(cdr(specifier)) && cdr(cdr(specifier)) == NIL; }

// x and specifier are protected because an operand may be a SATISFIES test. AND with no operands
// gives true and OR with none gives false. MEMBER compares with EQL and runs no Lisp, so its walk
// can keep a raw reference.
bool has_compound_type(CellRef x, CellRef specifier) {
    ProtectGuard guard(x, specifier);
    CellRef head = car(specifier);
    if (head == sym::not_symbol || head == sym::satisfies || head == sym::object) {
        if (!has_one_operand(specifier)) error_with_arg("bad type specifier", specifier);
        CellRef operand = car(cdr(specifier));
        if (head == sym::not_symbol) return !object_has_type(x, operand);
        if (head == sym::satisfies) return satisfies(x, operand);
        return is_instance_of(x, operand);
    }
    if (head == sym::and_symbol) {
        ConsCount walk;
        // rest is Protected because object_has_type may call a Lisp predicate, which can allocate.
        for (Protected rest(cdr(specifier)); consp(rest); rest = cdr(rest)) {
            walk.step();
            if (!object_has_type(x, car(rest))) return false;
        }
        return true;
    }
    if (head == sym::or_symbol) {
        ConsCount walk;
        for (Protected rest(cdr(specifier)); consp(rest); rest = cdr(rest)) {
            walk.step();
            if (object_has_type(x, car(rest))) return true;
        }
        return false;
    }
    if (head == sym::member) {
        ConsCount walk;
        for (CellRef rest = cdr(specifier); consp(rest); rest = cdr(rest)) {
            walk.step();
            if (eql(x, car(rest))) return true;
        }
        return false;
    }
    error_with_arg("bad type specifier", specifier);
}

}  // namespace

bool object_has_type(CellRef object, CellRef specifier) {
    if (symbolp(specifier)) return has_type_named(object, specifier);
    if (consp(specifier)) return has_compound_type(object, specifier);
    error_with_arg("bad type specifier", specifier);
}

CellRef lisp_typep() {
    // Both arguments stay protected while the test may run Lisp code.
    Protected object(next_arg());
    Protected specifier(next_arg());
    check_no_more_args();
    return object_has_type(object, specifier) ? sym::t : NIL;
}

}  // namespace korva
