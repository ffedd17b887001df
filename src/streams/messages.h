// Message output of the core: the text of errors on *ERROR-OUTPUT* and of
// notices on *DEBUG-IO*. Both go to the console, which is the terminal behind
// standard error.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

void debug_io_text(const std::string& text);
void error_output_text(const std::string& text);
void error_output_fresh_line();
void error_output_object(CellRef object);  // with escapes, as PRIN1
void flush_console_output();

}  // namespace korva
