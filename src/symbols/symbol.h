// The five slots of a symbol and its flags byte.
#pragma once

#include <string_view>

#include "core/registers.h"
#include "heap/cell.h"
#include "heap/vector_space.h"

namespace korva {

enum SymbolSlot : int {
    SymbolValueSlot = 0,
    SymbolFunctionSlot = 1,
    SymbolPlistSlot = 2,
    SymbolNameSlot = 3,
    SymbolPackageSlot = 4,
};

// SymbolFlags values in use; a constant is always special as well.
constexpr uint8_t OrdinaryFlags = 0;
constexpr uint8_t SpecialFlags = SpecialFlag;
constexpr uint8_t ConstantFlags = SpecialFlag | ConstantFlag;

inline CellRef symbol_name(CellRef symbol) { return slot(symbol, SymbolNameSlot); }
inline CellRef symbol_home(CellRef symbol) { return slot(symbol, SymbolPackageSlot); }
inline CellRef global_value(CellRef symbol) { return slot(symbol, SymbolValueSlot); }
inline CellRef global_function(CellRef symbol) { return slot(symbol, SymbolFunctionSlot); }
inline CellRef symbol_plist(CellRef symbol) { return slot(symbol, SymbolPlistSlot); }

inline bool is_special(CellRef symbol) { return (symbol_flags(symbol) & SpecialFlag) != 0; }
inline bool is_constant(CellRef symbol) { return (symbol_flags(symbol) & ConstantFlag) != 0; }
inline bool is_unbound(CellRef value) { return value == UnboundMarker; }

// The characters of a STRING cell. Valid only until the next allocation.
inline std::string_view string_view_of(CellRef string) {
    return std::string_view(string_text(string), static_cast<size_t>(string_length(string)));
}
// The print name of a symbol. Valid only until the next allocation.
inline std::string_view symbol_name_view(CellRef symbol) { return string_view_of(symbol_name(symbol)); }

}  // namespace korva
