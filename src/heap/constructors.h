// Constructors of every value. All may run a collection: a caller protects
// every CellRef it holds across a call (make_cons protects its own two).
#pragma once

#include <cstdint>
#include <string_view>

#include "heap/cell.h"

namespace korva {

CellRef make_cons(CellRef car, CellRef cdr);
CellRef make_integer(int32_t n);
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
