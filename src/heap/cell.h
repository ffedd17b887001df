// Cells: the 9-byte value record (type byte + 8-byte payload) and its accessors.
//
// A CellRef is the cell's number. 0 is the static NIL cell, 1 is never used,
// heap cells are numbered from 2 upward in segment order. Type bytes and
// payloads live in two parallel arrays that never move, so a CellRef resolves
// in one load for the type and one for the payload.
#pragma once

#include <cstdint>
#include <cstring>

namespace korva {

using CellRef = uint32_t;

constexpr CellRef NIL = 0;
constexpr CellRef FirstHeapCell = 2;

enum CellType : uint8_t {
    Free = 0,
    Subr = 1,
    FSubr = 2,
    Cons = 3,
    Fixnum = 4,
    Flonum = 5,
    String = 6,
    FileStream = 7,
    Character = 8,
    UnnamedStream = 9,
    Ratio = 10,
    Symbol = 17,
    Object = 18,
    Array = 19,
    Closure = 20,
    Struct = 21,
    Complex = 22,
    Package = 23,
};

constexpr uint8_t TypeMask = 0x1F;
constexpr uint8_t VectorBit = 0x10;
constexpr uint8_t MarkBit = 0x20;
constexpr uint8_t DescentBit = 0x40;

// Symbol flag bits (byte 7 of a symbol cell).
constexpr uint8_t SpecialFlag = 1;
constexpr uint8_t ConstantFlag = 2;

// Payload byte offsets (the cell's bytes 1-8 are payload offsets 0-7).
namespace payload {
constexpr int Car = 0, Cdr = 4;
constexpr int Count = 0, VectorRef = 2, Flags = 6;
constexpr int FileSlot = 0, SavedChar = 2, StreamFlags = 3, Column = 4;
constexpr int SubrHandler = 0, SubrIndex = 4, SubrPassesValues = 6;
constexpr int Numerator = 0, Denominator = 4;
}  // namespace payload

// The cell store (defined in cell_store.cpp).
extern uint8_t* cell_types;
extern uint8_t* cell_payloads;

inline uint8_t* payload_of(CellRef r) { return cell_payloads + static_cast<size_t>(r) * 8; }

// The two aligned 32-bit halves of a payload (car and cdr, a FIXNUM's value),
// read and written as 32-bit words: unlike byte stores, such stores cannot
// alias the interpreter's global pointers, which the compiler would reload
// after each one.
inline uint32_t* payload_words() { return reinterpret_cast<uint32_t*>(cell_payloads); }
inline uint32_t load_half(CellRef r, int half) { return payload_words()[static_cast<size_t>(r) * 2 + half]; }
inline void store_half(CellRef r, int half, uint32_t v) { payload_words()[static_cast<size_t>(r) * 2 + half] = v; }

inline uint32_t load_u32(CellRef r, int offset) {
    uint32_t v;
    std::memcpy(&v, payload_of(r) + offset, 4);
    return v;
}
inline void store_u32(CellRef r, int offset, uint32_t v) { std::memcpy(payload_of(r) + offset, &v, 4); }
inline uint16_t load_u16(CellRef r, int offset) {
    uint16_t v;
    std::memcpy(&v, payload_of(r) + offset, 2);
    return v;
}
inline void store_u16(CellRef r, int offset, uint16_t v) { std::memcpy(payload_of(r) + offset, &v, 2); }

inline bool is_nil(CellRef r) { return r == NIL; }
inline uint8_t type_byte(CellRef r) { return cell_types[r]; }
// Type bytes are written as this type: unlike a plain byte write, such a
// write cannot alias the interpreter's global variables, which the compiler
// would otherwise reload after every allocation.
enum class TypeByte : uint8_t {};
inline void set_type_byte(CellRef r, uint8_t type) { reinterpret_cast<TypeByte*>(cell_types)[r] = TypeByte{type}; }
inline CellType type_of_cell(CellRef r) { return static_cast<CellType>(cell_types[r] & TypeMask); }
inline bool is_vector_like_type(uint8_t type) { return (type & VectorBit) != 0; }
inline bool is_vector_like(CellRef r) { return is_vector_like_type(cell_types[r] & TypeMask); }
inline bool has_type(CellRef r, CellType t) { return cell_types[r] == t; }

inline bool consp(CellRef r) { return cell_types[r] == Cons; }
inline bool symbolp(CellRef r) { return cell_types[r] == Symbol; }
inline bool fixnump(CellRef r) { return cell_types[r] == Fixnum; }
inline bool stringp(CellRef r) { return cell_types[r] == String; }
inline bool listp(CellRef r) { return r == NIL || cell_types[r] == Cons; }

inline CellRef car(CellRef r) { return load_half(r, 0); }
inline CellRef cdr(CellRef r) { return load_half(r, 1); }
inline void set_car(CellRef r, CellRef v) { store_half(r, 0, v); }
inline void set_cdr(CellRef r, CellRef v) { store_half(r, 1, v); }

inline int32_t fixnum_value(CellRef r) { return static_cast<int32_t>(load_half(r, 0)); }
inline double flonum_value(CellRef r) {
    double d;
    std::memcpy(&d, payload_of(r), 8);
    return d;
}
inline void set_flonum_value(CellRef r, double d) { std::memcpy(payload_of(r), &d, 8); }
inline int character_code(CellRef r) { return load_u16(r, 0); }
inline int32_t ratio_numerator(CellRef r) { return static_cast<int32_t>(load_u32(r, payload::Numerator)); }
inline int32_t ratio_denominator(CellRef r) { return static_cast<int32_t>(load_u32(r, payload::Denominator)); }

// Vector-like cells and strings.
inline int slot_count(CellRef r) { return load_u16(r, payload::Count); }
inline uint32_t vector_ref(CellRef r) { return load_u32(r, payload::VectorRef); }
inline void set_vector_ref(CellRef r, uint32_t v) { store_u32(r, payload::VectorRef, v); }
inline uint8_t symbol_flags(CellRef r) { return payload_of(r)[payload::Flags]; }
inline void set_symbol_flags(CellRef r, uint8_t f) { payload_of(r)[payload::Flags] = f; }
inline int string_length(CellRef r) { return load_u16(r, payload::Count); }

}  // namespace korva
