// The eight built-in read macros (PrimitiveTable rows 0-7). Each is a SUBR
// handler taking the stream and the character.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef read_macro_dispatch();      // #   row 0
CellRef read_macro_quote();         // '   row 1
CellRef read_macro_string();        // "   row 2
CellRef read_macro_backquote();     // `   row 3
CellRef read_macro_comma();         // ,   row 4
CellRef read_macro_open_paren();    // (   row 5
CellRef read_macro_close_paren();   // )   row 6
CellRef read_macro_semicolon();     // ;   row 7

// Calls the function of a macro entry with (stream, character).
CellRef call_macro_function(CellRef function, CellRef stream, int code);

// Helpers shared by the macros and the # dispatch.
CellRef read_list_body(CellRef stream, bool dot_allowed);
CellRef read_string_body(CellRef stream);
CellRef read_required(CellRef stream);

}  // namespace korva
