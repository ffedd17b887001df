/*
 * Passes what the reader and printer need on to the stream, package, evaluator, structure and
 * object subsystems; most wrappers forward their arguments unchanged or read a single global.
 * find_symbol splits a lookup result into a code and a symbol, call_function builds an argument
 * frame, and primitive_name adds a bounds check.
 */
#include "reader/outside.h"

#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "objects/messages.h"
#include "objects/structure_syntax.h"
#include "streams/open_files.h"
#include "streams/stream_io.h"
#include "streams/string_streams.h"
#include "symbols/package.h"
#include "symbols/package_registry.h"
#include "symbols/symbol_table.h"

namespace korva::outside {


int get_char(CellRef stream) { return korva::get_char(stream); }
void unget_char(CellRef stream, int code) { korva::unget_char(stream, code); }
int peek_char(CellRef stream) { return korva::peek_char(stream); }
void put_char(CellRef stream, int code) { korva::put_char(stream, code); }
std::string take_queue_text(CellRef stream) { return korva::take_queue_text(stream); }
CellRef take_queue_string(CellRef stream) { return korva::take_queue_string(stream); }
int queue_column(CellRef stream) { return korva::queue_column(stream); }
// flat_size in the printer resets this count and reads it back as its measurement.
long output_count() { return output_counter; }
void reset_output_count() { output_counter = 0; }
int console_column() { return console.column; }
std::string file_slot_name(int slot) { return slot_name(slot); }
void break_check() { check_break(); }

int find_symbol(std::string_view name, CellRef package, CellRef* symbol) {
    SymbolLookup found = korva::find_symbol(name, package);
    *symbol = found.symbol;
    return found.code;
}

CellRef intern_symbol(std::string_view name, CellRef package) { return korva::intern_symbol(name, package); }
CellRef intern_external(std::string_view name, CellRef package) { return korva::intern_external(name, package); }
CellRef find_package_by_name(std::string_view name) { return korva::find_package_by_name(name); }
CellRef keyword_package() { return KeywordPackage; }
CellRef korva_package() { return KorvaPackage; }

CellRef eval_form(CellRef form) { return korva::eval_form(form); }

CellRef call_function(CellRef function, CellRef first, CellRef second) {
    // Keeps the function and both arguments protected while the frame is built and applied.
    ProtectGuard g(function, first, second);
    CellRef* base = open_frame(function);
    push_arg(first);
    push_arg(second);
    // The frame is closed over exactly the two pushed arguments before apply_frame runs it with
    // the same count.
    close_frame(base, 2);
    return apply_frame(2);
}

CellRef read_structure_syntax(CellRef list) { return korva::read_structure_syntax(list); }
void print_structure(CellRef stream, CellRef structure, int level, bool escape) {
    korva::print_structure(stream, structure, level, escape);
}
void print_object_via_message(CellRef stream, CellRef object) { korva::print_object_via_message(stream, object); }
const char* primitive_name(int index) {
    // Indexes outside 0 to PrimitiveRowCount - 1 give nullptr instead of reading past the table.
    return index >= 0 && index < PrimitiveRowCount ? PrimitiveTable[index].name : nullptr;
}

}  // namespace korva::outside
