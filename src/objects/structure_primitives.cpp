// The five primitives that the functions DEFSTRUCT generates call.
#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "objects/object_builtins.h"

namespace korva {

namespace {

// The slot index argument of %STRUCT-REF and %STRUCT-SET (0 is the type).
int slot_index_arg(CellRef structure) {
    // Index 0, the type, is accepted too; with a slot_count of 3, indexes 0 to 2 pass, while 3 or
    // any negative index raises the error, which names the structure rather than the index.
    CellRef index = next_fixnum_arg();
    int32_t i = fixnum_value(index);
    if (i < 0 || i >= slot_count(structure)) error_with_arg("bad structure reference", structure);
    return i;
}

}  // namespace

// T only for a Struct whose slot 0 is the very symbol given; any other object, including a Struct
// of another type, yields NIL.
CellRef lisp_struct_type_p() {
    CellRef type = next_symbol_arg();
    CellRef object = next_arg();
    check_no_more_args();
    return type_byte(object) == Struct && slot(object, 0) == type ? sym::t : NIL;
}

CellRef lisp_make_struct() {
    CellRef type = next_symbol_arg();
    int n = args_remaining;
    CellRef structure = new_struct(type, n);
    // The type goes in slot 0 and every remaining argument fills slots 1 to n in order.
    for (int i = 1; i <= n; ++i) set_slot(structure, i, next_arg());
    return structure;
}

CellRef lisp_copy_struct() {
    Protected original(next_struct_arg());
    check_no_more_args();
    int n = slot_count(original);
    CellRef copy = new_vector_cell(Struct, n);
    // Slot 0 is copied as well, so the copy keeps the original's type.
    for (int i = 0; i < n; ++i) set_slot(copy, i, slot(original, i));
    return copy;
}

CellRef lisp_struct_ref() {
    CellRef structure = next_struct_arg();
    int i = slot_index_arg(structure);
    check_no_more_args();
    return slot(structure, i);
}

CellRef lisp_struct_set() {
    CellRef structure = next_struct_arg();
    int i = slot_index_arg(structure);
    CellRef value = next_arg();
    check_no_more_args();
    set_slot(structure, i, value);
    return value;
}

}  // namespace korva
