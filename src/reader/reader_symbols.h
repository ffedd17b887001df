// The symbols the reader, the printer and FORMAT refer to by name. Each is
// NIL until intern_reader_symbols runs during the building of the system.
#pragma once

#include "heap/cell.h"

namespace korva::rsym {

// Special variables.
extern CellRef readtable, readtable_case, read_suppress, package, features;
extern CellRef print_case, print_level, print_length;
extern CellRef integer_format, float_format, ratio_format;
// Readtable entries and case modes.
extern CellRef white_space, constituent, sescape, mescape, tmacro, nmacro;
extern CellRef upcase, downcase, preserve, invert, capitalize;
// Forms the read macros build, feature operators and the dot of dotted pairs.
extern CellRef quote, function, backquote, comma, comma_at, dot;
extern CellRef feature_and, feature_or, feature_not, hash_table;

// Value slot of a special variable (shallow binding keeps it there).
inline CellRef value_of(CellRef symbol);

}  // namespace korva::rsym

#include "heap/vector_space.h"

namespace korva {

// Interns the symbols above in KORVA and KEYWORD, marks the variables special
// and gives the unbound ones their start-up values (the readtable aside).
void intern_reader_symbols();
// Drops the handles when the heap they point into is discarded.
void forget_reader_symbols();

inline CellRef rsym::value_of(CellRef symbol) { return symbol == NIL ? NIL : slot(symbol, 0); }

}  // namespace korva
