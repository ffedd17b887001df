#include "core/registers.h"

#include "core/system_symbols.h"

namespace korva {

CellRef LexicalEnvironment = NIL;
CellRef FunctionEnvironment = NIL;
CellRef DynamicBindings = NIL;
MultipleValuesRegister MultipleValues;
CellRef UnboundMarker = NIL;
CellRef PackageList = NIL;
bool batch_mode = false;

void reset_registers() {
    LexicalEnvironment = NIL;
    FunctionEnvironment = NIL;
    DynamicBindings = NIL;
    MultipleValues.count = 0;
    PackageList = NIL;
    // A collection before these symbols exist skips the report and the hook.
    sym::gc_flag = NIL;
    sym::gc_hook = NIL;
}

}  // namespace korva
