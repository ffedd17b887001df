/*
 * Maps type symbols to cell type codes and back. TypeNames is searched by name for TYPEP and
 * COERCE, while type_symbol_of answers TYPE-OF with a switch, so a new type must be added to both.
 * LIST and CONS share the CONS code, NIL reports as LIST, and a STRUCT reports the symbol in its
 * slot 0.
 */
#include "host/type_names.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/system_symbols.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

struct TypeName {
    CellRef* name;
    CellType code;
};

// Handles, not values: the symbols exist only once the system is built.
const TypeName TypeNames[] = {
    {&sym::subr, Subr},
    {&sym::fsubr, FSubr},
    {&sym::cons, Cons},
    {&sym::list_symbol, Cons},
    {&sym::symbol, Symbol},
    {&sym::fixnum, Fixnum},
    {&sym::flonum, Flonum},
    {&sym::string_symbol, String},
    {&sym::object, Object},
    {&sym::file_stream, FileStream},
    {&sym::array, Array},
    {&sym::closure, Closure},
    {&sym::character, Character},
    {&sym::unnamed_stream, UnnamedStream},
    {&sym::ratio, Ratio},
    {&sym::complex, Complex},
    {&sym::package_symbol, Package},
    {&sym::struct_symbol, Struct},
};

// An unlisted type code raises "bad node type". For a STRUCT the answer is whatever slot 0 holds,
// such as HASH-TABLE for a hash table.
CellRef type_symbol_of(CellRef object) {
    switch (type_of_cell(object)) {
        case Subr: return sym::subr;
        case FSubr: return sym::fsubr;
        case Cons: return sym::cons;
        case Fixnum: return sym::fixnum;
        case Flonum: return sym::flonum;
        case String: return sym::string_symbol;
        case FileStream: return sym::file_stream;
        case Character: return sym::character;
        case UnnamedStream: return sym::unnamed_stream;
        case Ratio: return sym::ratio;
        case Symbol: return object == NIL ? sym::list_symbol : sym::symbol;
        case Object: return sym::object;
        case Array: return sym::array;
        case Closure: return sym::closure;
        case Struct: return slot(object, 0);
        case Complex: return sym::complex;
        case Package: return sym::package_symbol;
        default: error_no_arg("bad node type");
    }
}

}  // namespace

bool type_code_named(CellRef name, CellType* code) {
    for (const TypeName& entry : TypeNames) {
        // The NIL test skips entries whose symbol is not made yet, so NIL itself never names a
        // type. LIST and CONS both yield the CONS code.
        if (*entry.name != NIL && *entry.name == name) {
            *code = entry.code;
            return true;
        }
    }
    return false;
}

CellType list_aware_type(CellRef object) { return object == NIL ? Cons : type_of_cell(object); }

// (type-of nil) gives LIST, not SYMBOL, because type_symbol_of tests for NIL inside the Symbol
// case.
CellRef lisp_type_of() {
    CellRef object = next_arg();
    check_no_more_args();
    return type_symbol_of(object);
}

}  // namespace korva
