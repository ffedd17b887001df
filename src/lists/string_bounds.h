// String designators and the :START/:END bounds of the string functions.
#pragma once

#include "heap/cell.h"

namespace korva {

// A STRING itself or a SYMBOL's print name; "bad argument type" otherwise.
CellRef next_string_designator_arg();

struct StringBounds {
    int start, end;
};

// Resolves a pair of keywords against a string of the given length.
StringBounds resolve_string_bounds(int length, CellRef start_keyword, CellRef end_keyword);

// Case folding of the case-insensitive comparisons: upper-case letters
// become their lower-case partners.
int fold_case(int code);

}  // namespace korva
