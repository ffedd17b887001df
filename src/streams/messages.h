// The message helpers: texts and objects (printed with escapes) on the
// streams in *STANDARD-OUTPUT*, *ERROR-OUTPUT*, *DEBUG-IO* and
// *TRACE-OUTPUT*. Before those variables hold streams, messages go to the
// console.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

void standard_output_text(const std::string& text);
void error_output_text(const std::string& text);
void debug_io_text(const std::string& text);
void trace_output_text(const std::string& text);

// The object with escapes, then a newline.
void standard_output_print(CellRef object);
void error_output_print(CellRef object);
void debug_io_print(CellRef object);
// The object with escapes, no newline.
void error_output_object(CellRef object);
void trace_output_object(CellRef object);

// A newline unless *ERROR-OUTPUT* is at the start of a line.
void error_output_fresh_line();
int debug_io_column();
// Writes a text to the console's handle without the streams, the break check
// or the heap (for fatal errors); newlines as the terminal wants them.
void console_direct_text(const std::string& text);
// Writes out what the console has buffered.
void flush_console_output();

// Writes an object with escapes on a stream (NIL: the console).
void write_escaped_object(CellRef object, CellRef stream);

}  // namespace korva
