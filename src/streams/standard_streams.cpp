/*
 * Binds the six standard stream variables to new FILE-STREAM cells. One console stream on
 * ConsoleSlot is shared by the four message variables. Standard input and output get their own
 * streams on slots 0 and 1 only when redirection was detected; otherwise they share the console
 * stream too.
 */
#include "streams/standard_streams.h"

#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {

namespace {

// A NIL symbol handle is skipped; otherwise the value goes in slot 0 and the special flag is
// added.
void set_special_value(CellRef symbol, CellRef value) {
    if (symbol == NIL) return;
    set_slot(symbol, 0, value);
    set_symbol_flags(symbol, static_cast<uint8_t>(symbol_flags(symbol) | SpecialFlag));
}

}  // namespace

void install_standard_streams() {
    if (!console.initialised) detect_redirection();
    Protected console_stream(new_file_stream(ConsoleSlot, Readable | Writable));
    Protected input(console.stdin_redirected ? new_file_stream(0, Readable) : console_stream.value);
    Protected output(console.stdout_redirected ? new_file_stream(1, Writable) : console_stream.value);
    set_special_value(sym::error_output, console_stream);
    set_special_value(sym::terminal_io, console_stream);
    set_special_value(sym::debug_io, console_stream);
    set_special_value(sym::trace_output, console_stream);
    set_special_value(sym::standard_input, input);
    set_special_value(sym::standard_output, output);
}

}  // namespace korva
