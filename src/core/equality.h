// The three equality predicates as native operations.
#pragma once

#include "heap/cell.h"

namespace korva {

// Identity, equal FIXNUMs or FLONUMs, or complex numbers with equal parts.
bool eql(CellRef a, CellRef b);
// Structural equality of conses and strings; numbers as by eql. Recursive on
// cars, iterative on cdrs; "circular list" on a cdr chain longer than the heap.
bool equal(CellRef a, CellRef b);

}  // namespace korva
