// Instance and class variables seen through a method frame, the single cons
// (object . class) that a running method puts on the LexicalEnvironment.
#pragma once

#include "heap/cell.h"

namespace korva {

inline bool is_method_frame(CellRef frame) { return consp(frame) && type_byte(car(frame)) == Object; }

// The value of the variable named by the symbol as seen from the frame; false
// when no class from the frame's class upward declares it.
bool find_instance_variable(CellRef frame, CellRef symbol, CellRef* value);
// The same walk, storing the value; false when there is no such variable.
bool set_instance_variable(CellRef frame, CellRef symbol, CellRef value);

}  // namespace korva
