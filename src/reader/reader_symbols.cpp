/*
 * Marks *FEATURES* special by adding SpecialFlag to its flags.
 */
#include "reader/reader_symbols.h"

namespace korva {

void intern_reader_symbols() { set_symbol_flags(rsym::features, symbol_flags(rsym::features) | SpecialFlag); }

}  // namespace korva
