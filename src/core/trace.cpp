/*
 * Writes indented entry and exit lines for traced calls to the stream held in slot 0 of
 * *TRACE-OUTPUT*. trace_depth is shared: trace_entry raises it and trace_exit lowers it, so each
 * entry needs a matching exit or later lines drift. trace_exit prints the returned values and then
 * restores them.
 */
#include "core/trace.h"

#include <string_view>

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "streams/stream_io.h"

namespace korva {

int trace_depth = 0;

namespace {

CellRef trace_stream() { return slot(sym::trace_output, 0); }

void indent(CellRef stream) {
    for (int i = 0; i < trace_depth; ++i) put_char(stream, ' ');
}

void write_name(CellRef stream, CellRef symbol) {
    CellRef name = slot(symbol, 3);
    write_text(stream, std::string(string_text(name), string_length(name)));
}

}  // namespace

void trace_entry(CellRef name, const CellRef* arguments, int n) {
    Protected stream(trace_stream());
    ProtectGuard guard(name);
    indent(stream);
    // Indenting comes before the increment here and after the decrement in trace_exit, so both
    // lines of one call line up: at depth 2 each gets two spaces.
    ++trace_depth;
    write_text(stream, "Entering: ");
    write_name(stream, name);
    write_text(stream, ", Argument list: (");
    for (int i = 0; i < n; ++i) {
        if (i > 0) put_char(stream, ' ');
        print_object(stream, arguments[i], true);
    }
    write_text(stream, ")\n");
}

void trace_exit(CellRef name) {
    Protected stream(trace_stream());
    ProtectGuard guard(name);
    --trace_depth;
    indent(stream);
    CellRef mark = DynamicBindings;
    bind_special(sym::tracelist, NIL);
    // The values are saved on the ArgStack while printing.
    int count = MultipleValues.count;
    // Printing can overwrite MultipleValues, so the values are copied onto the ArgStack, read back
    // afterwards, and the stack top is reset to saved.
    CellRef* saved = arg_stack.top;
    for (int i = 0; i < count; ++i) push_arg(MultipleValues.values[i]);
    write_text(stream, "Exiting: ");
    write_name(stream, name);
    write_text(stream, count == 0 ? ", No values. " : count == 1 ? ", Value: " : ", Values: ");
    for (int i = 0; i < count; ++i) {
        if (i > 0) put_char(stream, ' ');
        print_object(stream, saved[i], true);
    }
    put_char(stream, '\n');
    MultipleValues.count = count;
    for (int i = 0; i < count; ++i) MultipleValues.values[i] = saved[i];
    arg_stack.top = saved;
    undo_dynamic_bindings(mark);
}

}  // namespace korva
