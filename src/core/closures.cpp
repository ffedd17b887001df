// Closures: parsing lambda lists, binding them, and running closure bodies.
#include <vector>

#include "core/arg_stack.h"
#include "core/closure_calls.h"
#include "core/context.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/eval_inner.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "core/watched_values.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "symbols/package.h"
#include "symbols/symbol_table.h"

namespace korva {

namespace {

[[noreturn]] void bad_formals() { error_no_arg("bad formal argument list"); }

bool is_lambda_keyword(CellRef x) {
    return x == sym::amp_optional || x == sym::amp_rest || x == sym::amp_key || x == sym::amp_aux ||
           x == sym::amp_allow_other_keys;
}

// A parameter name: a symbol other than NIL.
CellRef parameter_name(CellRef x) {
    // NIL is rejected even though it is a symbol.
    if (x == NIL || type_byte(x) != Symbol) bad_formals();
    return x;
}

// (symbol init supplied-p) from a symbol or a list of up to three parts;
// parts after the third are ignored.
CellRef optional_entry(CellRef element, CellRef name) {
    // For (x 1 p) this gives (x 1 p), and for x or (x) it gives (x NIL NIL). init, supplied and
    // name are protected because each make_cons may collect.
    Protected init, supplied;
    if (consp(element)) {
        CellRef rest = cdr(element);
        if (consp(rest)) {
            init = car(rest);
            rest = cdr(rest);
            if (consp(rest)) {
                supplied = car(rest);
                if (supplied != NIL && type_byte(supplied) != Symbol) bad_formals();
            } else if (rest != NIL) {
                bad_formals();
            }
        } else if (rest != NIL) {
            bad_formals();
        }
    }
    ProtectGuard guard(name);
    Protected tail(make_cons(supplied, NIL));
    tail = make_cons(init, tail);
    return make_cons(name, tail);
}

// The keyword with the symbol's print name, taken from slot 3. For example, parameter FOO gives
// :FOO.
CellRef keyword_for(CellRef symbol) {
    CellRef name = slot(symbol, 3);
    return keyword_named(std::string(string_text(name), string_length(name)));
}

// For ((:k v) init p), :K names the keyword explicitly and V is the variable. That pair must have
// exactly two elements, and its first must be a symbol in the keyword package. In every other form
// the keyword comes from the name. The entry is (keyword name init supplied-p).
CellRef key_entry(CellRef element) {
    Protected keyword, name;
    if (consp(element) && consp(car(element))) {
        CellRef pair = car(element);
        keyword = car(pair);
        if (type_byte(keyword) != Symbol || slot(keyword, 4) != KeywordPackage || !consp(cdr(pair)) ||
            cdr(cdr(pair)) != NIL)
            bad_formals();
        name = parameter_name(car(cdr(pair)));
    } else {
        name = parameter_name(consp(element) ? car(element) : element);
        keyword = keyword_for(name);
    }
    Protected entry(optional_entry(element, name));
    return make_cons(keyword, entry);
}

// Gives (name init) and allows at most one init form. A bare name gives (name NIL).
CellRef aux_entry(CellRef element) {
    if (!consp(element)) return make_cons(parameter_name(element), make_cons(NIL, NIL));
    Protected name(parameter_name(car(element)));
    CellRef rest = cdr(element);
    if (rest != NIL && (!consp(rest) || cdr(rest) != NIL)) bad_formals();
    Protected init(consp(rest) ? car(rest) : NIL);
    Protected tail(make_cons(init, NIL));
    return make_cons(name, tail);
}

// The sections in the order they must appear. make_closure requires each lambda keyword to move
// strictly forward through them.
enum Section { Required, Optional, Rest, Key, AllowOtherKeys, Aux };

Section section_of(CellRef keyword) {
    if (keyword == sym::amp_optional) return Optional;
    if (keyword == sym::amp_rest) return Rest;
    if (keyword == sym::amp_key) return Key;
    if (keyword == sym::amp_allow_other_keys) return AllowOtherKeys;
    // Only lambda keywords reach this function, so whatever is not one of the others is &AUX.
    return Aux;
}

}  // namespace

// Fills the closure's slots: 2 holds the required names, 3 the optional entries, 4 the rest
// symbol, 5 the key entries, 6 the aux entries, 7 the body and 10 the original lambda list.
// run_closure_call takes the environments from slots 8 and 9.
CellRef make_closure(CellRef name, CellRef kind, CellRef lambda_list, CellRef body, CellRef lexical_env,
                     CellRef function_env) {
    realize_deferred_markers();
    ProtectGuard guard(lambda_list, body);
    Protected closure(new_closure(name, kind, lexical_env, function_env));
    ListBuilder required, optional, keys, aux;
    bool has_keys = false, allow_other_keys = false;
    CellRef rest_symbol = NIL;
    Section section = Required;
    Protected p(lambda_list);
    counted_length(lambda_list);
    for (; consp(p); p = cdr(p)) {
        CellRef element = car(p);
        if (is_lambda_keyword(element)) {
            Section next = section_of(element);
            // For example, &OPTIONAL after &KEY, or &REST given twice, is a bad formal argument
            // list.
            if (next <= section) bad_formals();
            section = next;
            if (section == Key) has_keys = true;
            if (section == AllowOtherKeys) allow_other_keys = true;
            // &REST takes the next element as its symbol straight away. A later element that is
            // not a lambda keyword falls into the Rest section and fails at the default case.
            if (section == Rest) {
                p = cdr(p);
                if (!consp(p) || is_lambda_keyword(car(p))) bad_formals();
                rest_symbol = parameter_name(car(p));
            }
            continue;
        }
        switch (section) {
            case Required: required.add(parameter_name(element)); break;
            case Optional: optional.add(optional_entry(element, parameter_name(consp(element) ? car(element) : element))); break;
            case Key: keys.add(key_entry(element)); break;
            case Aux: aux.add(aux_entry(element)); break;
            default: bad_formals();  // after the &REST symbol or &ALLOW-OTHER-KEYS
        }
    }
    // A dotted lambda list is rejected.
    if (p != NIL) bad_formals();
    set_slot(closure, 2, required.list());
    set_slot(closure, 3, optional.list());
    set_slot(closure, 4, rest_symbol);
    CellRef key_list = keys.list();
    if (allow_other_keys) key_list = make_cons(sym::amp_allow_other_keys, key_list);
    // With &KEY but no key parameters the list is empty and slot 5 stays NIL, so any keyword
    // argument then counts as too many arguments.
    set_slot(closure, 5, (has_keys || allow_other_keys) ? key_list : NIL);
    set_slot(closure, 6, aux.list());
    set_slot(closure, 7, body);
    set_slot(closure, 10, lambda_list);
    return closure;
}

// Pushes (symbol . old value) onto DynamicBindings before setting the new global value.
// undo_dynamic_bindings later restores the old values from this list.
void bind_special(CellRef symbol, CellRef value) {
    ProtectGuard guard(symbol, value);
    CellRef saved = make_cons(symbol, slot(symbol, 0));
    DynamicBindings = make_cons(saved, DynamicBindings);
    set_global_value(symbol, value);
}

// A constant can't be bound, and a special symbol is bound dynamically. Any other symbol has
// (symbol . value) pushed onto the innermost lexical frame, the car of LexicalEnvironment.
void bind_variable(CellRef symbol, CellRef value) {
    uint8_t flags = symbol_flags(symbol);
    if (flags & ConstantFlag) error_with_arg("can't assign/bind to constant", symbol);
    if (flags & SpecialFlag) {
        bind_special(symbol, value);
        return;
    }
    CellRef pair = make_cons(symbol, value);
    set_car(LexicalEnvironment, make_cons(pair, car(LexicalEnvironment)));
}

namespace {

// NIL stands for an absent supplied-p parameter.
void check_parameter(CellRef symbol) {
    if (symbol != NIL && (symbol_flags(symbol) & ConstantFlag)) error_with_arg("can't assign/bind to constant", symbol);
}

// A NIL init form is not evaluated, since its value would be NIL anyway.
CellRef init_value(CellRef init) { return init == NIL ? NIL : eval_inner(init); }

void bind_supplied(CellRef supplied_p, bool supplied) {
    if (supplied_p != NIL) bind_variable(supplied_p, supplied ? sym::t : NIL);
}

// unmatched counts the argument pairs that no entry claims. Every occurrence of a matching keyword
// is claimed, but only the first supplies the value. For example, with (:a 1 :a 2 :b 3) and only
// an :A entry, found is 0 and unmatched falls from 3 to 1. That is an error unless checking is off
// or :ALLOW-OTHER-KEYS is non-NIL.
void bind_keywords(CellRef entries, int count, CellRef* arguments) {
    if (count % 2 != 0) error_no_arg("keyword value missing");
    bool check_unknown = true;
    // An &ALLOW-OTHER-KEYS marker at the head, placed there by make_closure, turns off the check
    // for unknown keys.
    if (car(entries) == sym::amp_allow_other_keys) {
        check_unknown = false;
        entries = cdr(entries);
    }
    Protected rest(entries);
    int unmatched = count / 2;
    for (; consp(rest); rest = cdr(rest)) {
        CellRef entry = car(rest);  // (keyword symbol init supplied-p)
        CellRef keyword = car(entry);
        CellRef symbol = car(cdr(entry));
        CellRef supplied_p = car(cdr(cdr(cdr(entry))));
        check_parameter(symbol);
        check_parameter(supplied_p);
        int found = -1;
        for (int i = 0; i < count; i += 2) {
            if (arguments[i] != keyword) continue;
            if (found < 0) found = i;
            --unmatched;
        }
        CellRef value = found >= 0 ? arguments[found + 1] : init_value(car(cdr(cdr(entry))));
        // If an init form started an exit, binding stops here and the caller sees exit_pending.
        if (exit_pending()) return;
        bind_variable(symbol, value);
        bind_supplied(supplied_p, found >= 0);
    }
    if (!check_unknown || unmatched == 0) return;
    for (int i = 0; i < count; i += 2)
        if (arguments[i] == sym::key_allow_other_keys && arguments[i + 1] != NIL) return;
    error_no_arg("too many arguments");
}

}  // namespace

// Binds in order: required, optional, rest, key and aux. Rest and key both read the same tail
// starting at key_start. For example, (a &optional b &rest r &key k) with (1 2 :k 3) binds a to 1,
// b to 2, r to (:k 3) and k to 3.
void bind_lambda_list_inner(CellRef closure, int n, CellRef* arguments) {
    ProtectGuard guard(closure);
    int next = 0;
    for (CellRef p = slot(closure, 2); consp(p); p = cdr(p)) {
        if (next >= n) error_no_arg("too few arguments");
        bind_variable(car(p), arguments[next++]);
    }
    // A closure with only required parameters stops here, and extra arguments are an error.
    if (slot(closure, 3) == NIL && slot(closure, 4) == NIL && slot(closure, 5) == NIL && slot(closure, 6) == NIL) {
        if (next < n) error_no_arg("too many arguments");
        return;
    }
    Protected entries(slot(closure, 3));
    for (; consp(entries); entries = cdr(entries)) {
        CellRef entry = car(entries);  // (symbol init supplied-p)
        CellRef supplied_p = car(cdr(cdr(entry)));
        check_parameter(car(entry));
        check_parameter(supplied_p);
        bool supplied = next < n;
        CellRef value = supplied ? arguments[next++] : init_value(car(cdr(entry)));
        if (exit_pending()) return;
        bind_variable(car(entry), value);
        bind_supplied(supplied_p, supplied);
    }
    int key_start = next, key_count = n - next;
    CellRef rest_symbol = slot(closure, 4);
    if (rest_symbol != NIL) {
        Protected list;
        // The list is built from the back so that it keeps the arguments in their order.
        for (int i = n - 1; i >= next; --i) list = make_cons(arguments[i], list);
        bind_variable(rest_symbol, list);
        next = n;
    }
    if (slot(closure, 5) != NIL) {
        bind_keywords(slot(closure, 5), key_count, arguments + key_start);
        if (exit_pending()) return;
        // Once rest or keys have run, every argument counts as consumed.
        next = n;
    }
    // Aux init forms are evaluated one by one, after all parameters are bound.
    for (entries = slot(closure, 6); consp(entries); entries = cdr(entries)) {
        CellRef entry = car(entries);
        CellRef value = init_value(car(cdr(entry)));
        if (exit_pending()) return;
        bind_variable(car(entry), value);
    }
    if (next < n) error_no_arg("too many arguments");
}

// Binds a lambda list of required parameters only. A symbol with zero flags gets its pair pushed
// directly. A flagged symbol goes through bind_variable for the constant check or the special
// binding.
void bind_required(CellRef parameters, int n, const CellRef* arguments) {
    CellRef environment = LexicalEnvironment;  // a root; the pairs hang from it
    int next = 0;
    for (CellRef p = parameters; consp(p); p = cdr(p)) {
        if (next >= n) error_no_arg("too few arguments");
        CellRef symbol = car(p);
        if (symbol_flags(symbol) != 0) {
            bind_variable(symbol, arguments[next++]);
            continue;
        }
        CellRef pair = make_cons(symbol, arguments[next++]);
        set_car(environment, make_cons(pair, car(environment)));
    }
    if (next < n) error_no_arg("too many arguments");
}

// With no outer environment given, run_closure_call uses the closure's own, slot 8.
// run_closure_inner supplies an outer environment instead.
CellRef apply_closure_inner(CellRef closure, int n, CellRef* arguments) {
    return run_closure_call(closure, n, arguments, nullptr);
}

CellRef run_closure_inner(CellRef closure, int n, CellRef* arguments, CellRef outer_environment) {
    return run_closure_call(closure, n, arguments, &outer_environment);
}

}  // namespace korva
