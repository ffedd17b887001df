// What the reader, the printer and FORMAT take from the other subsystems:
// the stream primitives, the package lookups, the evaluator, structures and
// the object system. Each is reached through this one seam.
#pragma once

#include <string>
#include <string_view>

#include "heap/cell.h"

namespace korva::outside {

int get_char(CellRef stream);
void unget_char(CellRef stream, int code);
int peek_char(CellRef stream);
void put_char(CellRef stream, int code);
// A string stream's characters, taken out of it: as text, and as a string
// (FORMAT to NIL, with GET-OUTPUT-STREAM-STRING's limit).
std::string take_queue_text(CellRef stream);
CellRef take_queue_string(CellRef stream);
// Characters after the last newline in a string stream.
int queue_column(CellRef stream);
long output_count();
void reset_output_count();
int console_column();
// The name recorded for an open-file slot.
std::string file_slot_name(int slot);

// Lookup codes: 0 not found, 1 internal, 2 external, 3 inherited.
int find_symbol(std::string_view name, CellRef package, CellRef* symbol);
CellRef intern_symbol(std::string_view name, CellRef package);
CellRef intern_external(std::string_view name, CellRef package);
CellRef find_package_by_name(std::string_view name);
CellRef keyword_package();
CellRef korva_package();

CellRef eval_form(CellRef form);
// Calls a Lisp function with two arguments through the ordinary call path.
CellRef call_function(CellRef function, CellRef first, CellRef second);

CellRef read_structure_syntax(CellRef list);
void print_structure(CellRef stream, CellRef structure, int level, bool escape);
void print_object_via_message(CellRef stream, CellRef object);
// The Lisp name of a PrimitiveTable row, or nullptr for an unnamed row.
const char* primitive_name(int index);
void break_check();

}  // namespace korva::outside
