// The streams bound to the console at start-up and after a restore.
#pragma once

namespace korva {

// Gives *ERROR-OUTPUT*, *TERMINAL-IO*, *DEBUG-IO* and *TRACE-OUTPUT* one new
// console stream, and *STANDARD-INPUT* / *STANDARD-OUTPUT* the standard
// handles when they are redirected (the console otherwise); marks all six
// special. The symbols are the handles in system_symbols, set by the caller.
void install_standard_streams();

}  // namespace korva
