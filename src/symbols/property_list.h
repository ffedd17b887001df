// Property lists: flat lists indicator, value, indicator, value, ... in slot 2
// of a symbol. Indicators are compared by identity. A list ending in an odd
// element or a non-list tail is taken to end before it.
#pragma once

#include "heap/cell.h"

namespace korva {

// The cons whose car holds the indicator's value, or NIL.
CellRef find_property(CellRef plist, CellRef indicator);
// The value under the indicator, or NIL.
CellRef get_property(CellRef symbol, CellRef indicator);
// Stores the value under the indicator (new pairs go on the front).
void put_property(CellRef symbol, CellRef value, CellRef indicator);
// Unlinks the indicator and its value.
void remove_property(CellRef symbol, CellRef indicator);

}  // namespace korva
