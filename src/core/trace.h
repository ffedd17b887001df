// The trace lines of functions on *TRACELIST*.
#pragma once

#include "heap/cell.h"

namespace korva {

void trace_entry(CellRef name, const CellRef* arguments, int n);
void trace_exit(CellRef name);

}  // namespace korva
