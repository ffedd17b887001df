#include "core/system_symbols.h"

namespace korva::sym {

CellRef key_test = NIL;
CellRef t = NIL;
CellRef key_test_not = NIL;
CellRef key_key = NIL;
CellRef key_allow_other_keys = NIL;
CellRef eql = NIL;
CellRef identity = NIL;
CellRef standard_input = NIL;
CellRef standard_output = NIL;
CellRef terminal_io = NIL;
CellRef error_output = NIL;
CellRef debug_io = NIL;
CellRef trace_output = NIL;
CellRef dos_input = NIL;
CellRef package = NIL;

}  // namespace korva::sym
