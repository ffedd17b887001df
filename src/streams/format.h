// FORMAT: an interpreter over the control text whose directives take their
// arguments straight from the argument cursor of the FORMAT call.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

CellRef lisp_format();

// Runs a whole control string on the given arguments (for callers in C++,
// such as the package conflict reports).
void format_to_stream(CellRef stream, CellRef control, const CellRef* args, int count);

}  // namespace korva
