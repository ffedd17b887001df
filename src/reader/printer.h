// The printer: the external representation of every object, with escapes
// (read back as an equal object where possible) or without.
#pragma once

#include <string>
#include <string_view>

#include "heap/cell.h"

namespace korva {

void print_object(CellRef stream, CellRef object, bool escape);
// Sets the level and length limits from *PRINT-LEVEL* and *PRINT-LENGTH*.
void reset_print_limits();
// The number of characters print_object writes, counted by printing to NIL.
// With a cap the count may stop once it reaches the cap.
long flat_size(CellRef object, bool escape, int cap = 0);
void print_item(CellRef stream, CellRef object, bool escape);
void print_symbol_name(CellRef stream, std::string_view name, bool escape);
// The text print_symbol_name writes.
std::string symbol_name_text(std::string_view name, bool escape);
void write_text(CellRef stream, std::string_view text);
void terpri(CellRef stream);
bool fresh_line(CellRef stream);
int stream_column(CellRef stream);
// "#<label: #address>": the form of what cannot be read back, with the
// cell reference in lower-case hexadecimal.
std::string address_text(std::string_view label, CellRef x);
// The text an object prints as.
std::string print_to_string(CellRef object, bool escape);
// The text of a FIXNUM, FLONUM or RATIO under the user formats.
std::string number_text(CellRef number);

// The printer's limits, saved around writes that may run a collection.
struct PrintLimits {
    int remaining_level;
    int length_limit;
};
extern PrintLimits print_limits;

// Keeps the limits of a print in progress while Lisp code run from inside
// it (a :PRIN1 method, a structure's print function) prints with its own.
class PrintLimitsGuard {
public:
    PrintLimitsGuard() : saved_(print_limits) {}
    ~PrintLimitsGuard() { print_limits = saved_; }
    PrintLimitsGuard(const PrintLimitsGuard&) = delete;
    PrintLimitsGuard& operator=(const PrintLimitsGuard&) = delete;

private:
    PrintLimits saved_;
};

CellRef lisp_print();
CellRef lisp_prin1();
CellRef lisp_princ();
CellRef lisp_terpri();
CellRef lisp_fresh_line();
CellRef lisp_flatsize();
CellRef lisp_flatc();
CellRef lisp_pprint();

// The optional stream argument of the print functions (the value of
// *STANDARD-OUTPUT* when absent), then no more arguments.
CellRef output_stream_arg();

}  // namespace korva
