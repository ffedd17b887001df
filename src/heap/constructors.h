// Constructors of every value. All may run a collection: a caller protects
// every CellRef it holds across a call (make_cons protects its own two).
#pragma once

#include <cstdint>
#include <string_view>

#include "heap/cell.h"
#include "heap/cell_store.h"

namespace korva {

// make_cons when a collection may run first.
CellRef make_cons_slowly(CellRef car, CellRef cdr);
inline CellRef make_cons(CellRef head, CellRef tail) {
    CellRef c = heap.free_list;
    if (c == NIL || gc_stress) return make_cons_slowly(head, tail);
    heap.free_list = cdr(c);
    heap.free_cells -= 1;
    set_type_byte(c, Cons);
    set_car(c, head);
    set_cdr(c, tail);
    return c;
}

// make_integer outside the shared small integers.
CellRef make_boxed_integer(int32_t n);
inline CellRef make_integer(int32_t n) {
    if (n >= SharedFixnumLow && n <= SharedFixnumHigh) return shared_fixnum(n);
    return make_boxed_integer(n);
}
CellRef make_flonum(double x);
CellRef make_ratio(int32_t numerator, int32_t denominator);
CellRef make_integer_complex(int32_t re, int32_t im);
CellRef make_float_complex(double re, double im);
CellRef make_complex_from_reals(CellRef a, CellRef b);
CellRef make_character(int code);
CellRef new_string(int length);
CellRef make_string_from_text(std::string_view text);
CellRef new_vector_cell(CellType type, int n);
CellRef new_symbol(std::string_view name);
CellRef new_subr(int kind, int index);
CellRef new_file_stream(int file_slot, int flags);
CellRef new_unnamed_stream();
CellRef new_object(CellRef class_ref, int n);
CellRef new_struct(CellRef type, int n);
CellRef new_array(int n);
CellRef new_closure(CellRef name, CellRef kind, CellRef lexical_env, CellRef function_env);
CellRef new_package();

constexpr int ClosureSlots = 11;
constexpr int PackageSlots = 6;
constexpr int PackageBuckets = 199;

}  // namespace korva
