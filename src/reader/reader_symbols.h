// The symbols the reader, the printer and FORMAT refer to by name: the
// system's own handles (core/system_symbols.h) under the names this
// subsystem uses.
#pragma once

#include "core/system_symbols.h"
#include "heap/cell.h"
#include "heap/vector_space.h"

namespace korva::rsym {

// Special variables.
inline CellRef& readtable = sym::readtable_var;
inline CellRef& readtable_case = sym::readtable_case;
inline CellRef& read_suppress = sym::read_suppress;
inline CellRef& package = sym::package;
inline CellRef& features = sym::features_var;
inline CellRef& print_case = sym::print_case;
inline CellRef& print_level = sym::print_level_var;
inline CellRef& print_length = sym::print_length;
inline CellRef& integer_format = sym::integer_format;
inline CellRef& float_format = sym::float_format;
inline CellRef& ratio_format = sym::ratio_format;
// Readtable entries and case modes.
inline CellRef& white_space = sym::key_white_space;
inline CellRef& constituent = sym::key_constituent;
inline CellRef& sescape = sym::key_sescape;
inline CellRef& mescape = sym::key_mescape;
inline CellRef& tmacro = sym::key_tmacro;
inline CellRef& nmacro = sym::key_nmacro;
inline CellRef& upcase = sym::key_upcase;
inline CellRef& downcase = sym::key_downcase;
inline CellRef& preserve = sym::key_preserve;
inline CellRef& invert = sym::key_invert;
inline CellRef& capitalize = sym::key_capitalize;
// Forms the read macros build, feature operators and the dot of dotted pairs.
inline CellRef& quote = sym::quote;
inline CellRef& function = sym::function;
inline CellRef& backquote = sym::backquote;
inline CellRef& comma = sym::comma;
inline CellRef& comma_at = sym::comma_at;
inline CellRef& dot = sym::dot;
inline CellRef& feature_and = sym::and_symbol;
inline CellRef& feature_or = sym::or_symbol;
inline CellRef& feature_not = sym::not_symbol;
inline CellRef& hash_table = sym::hash_table;

// Value slot of a special variable (shallow binding keeps it there).
inline CellRef value_of(CellRef symbol) { return symbol == NIL ? NIL : slot(symbol, 0); }

}  // namespace korva::rsym

namespace korva {

// *FEATURES* is special, though it starts unbound.
void intern_reader_symbols();

}  // namespace korva
