// The unpacked working record of all arithmetic, and the operations that load,
// widen, unify and store it. A computation builds no cell before its result.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

enum NumberKind : int {
    IntegerKind = 0,
    FloatKind = 1,
    IntegerComplexKind = 2,
    FloatComplexKind = 3,
    RatioKind = 4,
};

struct NumberValue {
    NumberKind kind = IntegerKind;
    int32_t integer = 0;
    int32_t complex_re = 0, complex_im = 0;
    int32_t numerator = 0, denominator = 1;
    double flo = 0.0;
    double float_re = 0.0, float_im = 0.0;
};

inline bool is_complex_kind(const NumberValue& v) { return v.kind == IntegerComplexKind || v.kind == FloatComplexKind; }

// The largest fixnum as a double: a result overflows when its magnitude is
// strictly greater.
constexpr double FixnumLimit = 2147483647.0;

inline NumberValue integer_number(int32_t v) {
    NumberValue n;
    n.kind = IntegerKind;
    n.integer = v;
    return n;
}
inline NumberValue float_number(double v) {
    NumberValue n;
    n.kind = FloatKind;
    n.flo = v;
    return n;
}
inline NumberValue ratio_number(int32_t num, int32_t den) {
    NumberValue n;
    n.kind = RatioKind;
    n.numerator = num;
    n.denominator = den;
    return n;
}

// A zero where a logarithm, a reciprocal or a division needs another value.
[[noreturn]] void illegal_zero_argument();

// Unpacks a number cell; "not a number" with the cell otherwise.
void unpack_number(CellRef cell, NumberValue& record);
// Takes the next argument and unpacks it; returns the argument.
CellRef fetch_number(NumberValue& record);
// The one argument of a one-number function: fetch_number, then "too many
// arguments" if another follows.
CellRef unary_number_arg(NumberValue& record);
void widen_number(NumberValue& record, NumberKind kind);
NumberKind common_kind(NumberKind a, NumberKind b);
void unify_kinds(NumberValue& a, NumberValue& b);
CellRef number_to_cell(const NumberValue& record);

// FIXNUM, FLONUM or RATIO as a double; "not a number" with the cell otherwise.
double real_to_double(CellRef cell);
inline bool is_real_cell(CellRef c) {
    uint8_t t = type_byte(c);
    return t == Fixnum || t == Flonum || t == Ratio;
}
inline bool is_number_cell(CellRef c) { return is_real_cell(c) || type_byte(c) == Complex; }

// Euclid's loop on truncated remainders; the sign follows the inputs.
int32_t integer_gcd(int32_t x, int32_t y);
// acc := acc + r/s (falls over to a float when the parts leave 32 bits).
void ratio_add(NumberValue& acc, int32_t r, int32_t s);
// acc := acc * r/s.
void ratio_multiply(NumberValue& acc, int32_t r, int32_t s);

}  // namespace korva
