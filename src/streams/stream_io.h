// The four character primitives every reader and writer goes through. A
// stream argument may be NIL: reading gives end of file, writing discards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "heap/cell.h"

namespace korva {

constexpr int EndOfFile = -1;

int get_char(CellRef stream);
void unget_char(CellRef stream, int code);
int peek_char(CellRef stream);
void put_char(CellRef stream, int code);

// Reads a line: the characters up to a newline (read, not kept) or the end of
// the stream. At most `limit` of them are kept in `line`, the rest are read
// and dropped. The result is the line's length, or -1 when the stream was
// already at its end.
long read_line(CellRef stream, std::string& line, size_t limit);

// Hands the bytes a file stream has written to the host before it seeks or
// closes; "write failed" when the host refuses them.
void flush_written(CellRef stream);

// Characters passed to put_char, NIL included; FLATSIZE, FORMAT and the
// pretty printer reset it to measure printed text.
extern uint32_t output_counter;

// Drops the console stream's pending character and the rest of the console
// input line, before a prompt.
void flush_console_input();

}  // namespace korva
