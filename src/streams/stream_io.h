// The four character primitives every reader and writer goes through. A
// stream argument may be NIL: reading gives end of file, writing discards.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

constexpr int EndOfFile = -1;

int get_char(CellRef stream);
void unget_char(CellRef stream, int code);
int peek_char(CellRef stream);
void put_char(CellRef stream, int code);

// Characters passed to put_char, NIL included; FLATSIZE, FORMAT and the
// pretty printer reset it to measure printed text.
extern uint32_t output_counter;

// Drops the console stream's pending character and the rest of the console
// input line, before a prompt.
void flush_console_input();

}  // namespace korva
