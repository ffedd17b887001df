// Decimal number syntax of tokens: the reader builds numbers with it and the
// printer asks it whether a symbol name would read back as a number.
#pragma once

#include <string_view>

#include "heap/cell.h"

namespace korva {

// True when the text has number syntax; with a result place the number is
// also built ("invalid rational number" for a zero denominator).
bool parse_number_token(std::string_view text, CellRef* result = nullptr);

}  // namespace korva
