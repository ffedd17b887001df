/*
 * Prints structures and builds them from #S syntax using two properties of the type symbol: a
 * print function, which takes over printing entirely, and a slots list, whose entries supply the
 * printed slot names. Reading builds no structure directly; it evaluates a call to the type's
 * MAKE- constructor with quoted values.
 */
#include "objects/structure_syntax.h"

#include <string>

#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/list_builder.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "reader/printer.h"
#include "symbols/package.h"
#include "symbols/package_registry.h"
#include "symbols/property_list.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"
#include "symbols/variables.h"

namespace korva {

namespace {

void call_print_function(CellRef function, CellRef structure, CellRef stream, int level) {
    ProtectGuard guard(structure, stream);
    Protected f(symbolp(function) ? symbol_function(function) : function);
    Protected depth(make_integer(level));
    CellRef* base = open_frame(f);
    push_arg(structure);
    push_arg(stream);
    push_arg(depth);
    close_frame(base, 3);
    // The function is applied to (structure stream depth); its result is not used.
    apply_frame(3);
}

}  // namespace

void print_structure(CellRef stream, CellRef structure, int level, bool escape) {
    ProtectGuard guard(stream, structure);
    PrintLimitsGuard limits;
    // %STRUCT-SET can store anything as the type.
    Protected type(slot(structure, 0));
    CellRef print_function = symbolp(type) ? get_property(type, sym::struct_print_function) : NIL;
    if (print_function != NIL) return call_print_function(print_function, structure, stream, level);
    write_text(stream, "#S(");
    print_object(stream, type, escape);
    Protected entries(symbolp(type) ? get_property(type, sym::struct_slots) : NIL);
    // Slot i pairs with the i-th entry of the slots list; the loop stops when either runs out, and
    // a non-cons entry skips its slot while both still advance.
    for (int i = 1; i < slot_count(structure) && consp(entries); ++i, entries = cdr(entries)) {
        if (!consp(car(entries))) continue;
        write_text(stream, " ");
        print_object(stream, car(car(entries)), escape);
        write_text(stream, " ");
        print_object(stream, slot(structure, i), escape);
    }
    write_text(stream, ")");
}

CellRef read_structure_syntax(CellRef list) {
    ProtectGuard guard(list);
    if (!consp(list) || !symbolp(car(list))) error_with_arg("bad structure initialization list", list);
    coerce_package(current_package());
    ListBuilder form;
    form.add(intern_system_symbol("MAKE-" + std::string(symbol_name_view(car(list)))));
    // Names and values are taken in pairs: (POINT X 1 Y 2) becomes (MAKE-POINT :X '1 :Y '2), and a
    // name with no value after it is an error.
    for (Protected p(cdr(list)); consp(p); p = cdr(cdr(p))) {
        CellRef slot_name = car(p);
        if (!symbolp(slot_name)) error_with_arg("expecting a slot name", slot_name);
        if (!consp(cdr(p))) error_with_arg("bad structure initialization list", p);
        form.add(keyword_named(symbol_name_view(slot_name)));
        form.add(make_list(sym::quote, car(cdr(p))));
    }
    return eval_form(form.list());
}

}  // namespace korva
