// The printed form of structures, "#S(TYPE SLOT VALUE ...)" or the type's
// print function, and the building of a structure read in that form.
#pragma once

#include "heap/cell.h"

namespace korva {

// Prints a structure; `level` is the printer's remaining level, passed on to
// a print function.
void print_structure(CellRef stream, CellRef structure, int level, bool escape);

// The structure that (TYPE SLOT VALUE ...), read after "#S", describes: the
// value of (MAKE-TYPE :SLOT 'VALUE ...).
CellRef read_structure_syntax(CellRef list);

}  // namespace korva
