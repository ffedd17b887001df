// The interpreter's global registers. Every CellRef here is a root of the
// collector.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

constexpr int MaxMultipleValues = 128;

struct MultipleValuesRegister {
    int count = 0;
    CellRef values[MaxMultipleValues] = {};
};

extern CellRef LexicalEnvironment;
extern CellRef FunctionEnvironment;
extern CellRef DynamicBindings;
extern MultipleValuesRegister MultipleValues;
extern CellRef UnboundMarker;
extern CellRef PackageList;

// Batch mode ("-b"): an error that would enter a break loop ends the program.
extern bool batch_mode;

void reset_registers();

}  // namespace korva
