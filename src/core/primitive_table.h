// The table that binds every built-in to its Lisp name and kind.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

using PrimitiveHandler = CellRef (*)();

struct PrimitiveEntry {
    const char* name;  // null for the unnamed rows 0-16
    uint16_t kind;     // 1 SUBR, 2 FSUBR, plus 32 when the handler sets the multiple values
    PrimitiveHandler handler;
};

constexpr int PrimitiveRowCount = 421;
// The format tag of workspace images: the table's size in the original
// 8-byte rows, terminator included, plus one.
constexpr int PrimitiveTableTag = (PrimitiveRowCount + 1) * 8 + 1;

extern const PrimitiveEntry PrimitiveTable[PrimitiveRowCount + 1];

inline PrimitiveHandler handler_of(CellRef subr) { return PrimitiveTable[load_u16(subr, payload::SubrIndex)].handler; }
inline bool passes_values(CellRef subr) { return payload_of(subr)[payload::SubrPassesValues] != 0; }

// The handler of rows whose built-in is not available: "function not implemented".
CellRef not_implemented();

}  // namespace korva
