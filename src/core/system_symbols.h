// Handles to the symbols the core refers to by name. Each is NIL until the
// initial system (or a restored image) provides it.
#pragma once

#include "heap/cell.h"

namespace korva::sym {

extern CellRef key_test;
extern CellRef t;
extern CellRef key_test_not;
extern CellRef key_key;
extern CellRef key_allow_other_keys;
extern CellRef eql;
extern CellRef identity;
extern CellRef standard_input;
extern CellRef standard_output;
extern CellRef terminal_io;
extern CellRef error_output;
extern CellRef debug_io;
extern CellRef trace_output;
extern CellRef dos_input;
extern CellRef package;

}  // namespace korva::sym
