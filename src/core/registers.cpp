#include "core/registers.h"

namespace korva {

CellRef LexicalEnvironment = NIL;
CellRef FunctionEnvironment = NIL;
CellRef DynamicBindings = NIL;
MultipleValuesRegister MultipleValues;
CellRef UnboundMarker = NIL;
CellRef PackageList = NIL;
CellRef GcFlagSymbol = NIL;
CellRef GcHookSymbol = NIL;
bool batch_mode = false;

void reset_registers() {
    LexicalEnvironment = NIL;
    FunctionEnvironment = NIL;
    DynamicBindings = NIL;
    MultipleValues.count = 0;
    PackageList = NIL;
    GcFlagSymbol = NIL;
    GcHookSymbol = NIL;
}

}  // namespace korva
