// The Lisp functions on streams and files.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_read_char();
CellRef lisp_read_byte();
CellRef lisp_peek_char();
CellRef lisp_write_char();
CellRef lisp_write_byte();
CellRef lisp_read_line();

// Opens a host file as a FILE-STREAM according to the keywords. It returns NIL when they ask for
// it; a :PROBE gives a stream with no slot.
CellRef lisp_open();
CellRef lisp_close();
CellRef lisp_file_position();
CellRef lisp_file_length();
CellRef lisp_truename();
CellRef lisp_delete_file();

CellRef lisp_make_string_input_stream();
CellRef lisp_make_string_output_stream();
CellRef lisp_get_output_stream_string();
CellRef lisp_get_output_stream_list();

}  // namespace korva
