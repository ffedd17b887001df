// The table-driven reader.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

// The shared token buffer: 100 characters, more are dropped.
constexpr int TokenLimit = 100;

struct Token {
    std::string text;
    bool escaped = false;
    int colon_position = -1;
};

// Calls read_item until an object (true) or end of file (false). `object`
// must be a protected place.
bool read_expression(CellRef stream, CellRef* object);
// -1 at end of file, 0 when nothing was produced, 1 when `object` was set.
int read_item(CellRef stream, CellRef* object);
// Scans one token; returns the character that ended it (-1 at end of file),
// which is put back.
int read_token(CellRef stream, Token& token);
CellRef convert_token(const Token& token);
// The next character that is not a blank, left unread (-1 at end of file).
int peek_nonblank(CellRef stream);
bool feature_present(CellRef expression, char sign);

// READ: optional stream, eof-error-p, eof-value and one ignored argument.
CellRef lisp_read();

}  // namespace korva
