/*
 * Implements the reader fixture and the helpers that the reader and format tests share. Text goes
 * into an unnamed stream byte by byte, the reader or a built-in runs on it, and results come back
 * as objects or strings. Built-ins are called by pushing their arguments into an argument frame,
 * pointing arg_cursor and args_remaining at it, and popping the frame afterwards. The error
 * helpers keep their input in file-scope strings because the lambdas handed to error_message_of
 * capture nothing.
 */
#include "reader_world.h"

#include "core/arg_stack.h"
#include "core/protect_stack.h"
#include "streams/format.h"
#include "support/reader_world_setup.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/outside.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"

namespace korva::testing {


void ReaderTest::SetUp() {
    // The heap must exist before the reader world is built into it.
    HeapTest::SetUp();
    support::build_reader_world();
}

void ReaderTest::TearDown() { support::forget_reader_world(); }

CellRef string_stream(const std::string& text) {
    Protected s(new_unnamed_stream());
    // Bytes are taken as unsigned, so codes above 127 reach put_char intact.
    for (unsigned char c : text) outside::put_char(s, c);
    return s;
}

std::string stream_text(CellRef stream) {
    std::string out;
    // Reads until get_char gives a negative value, which marks the end of the stream.
    for (int c = outside::get_char(stream); c >= 0; c = outside::get_char(stream)) out += static_cast<char>(c);
    return out;
}

CellRef read_text(const std::string& text) {
    Protected stream(string_stream(text));
    Protected object;
    // When there is no object, as with empty input or only comments, the result is UnboundMarker.
    if (!read_expression(stream, &object.value)) return UnboundMarker;
    return object;
}

namespace {
std::string pending_text;
}

std::string read_error(const std::string& text) {
    pending_text = text;
    return error_message_of([] { read_text(pending_text); });
}

std::string printed(CellRef object, bool escape) { return print_to_string(object, escape); }

CellRef package_named(const char* name) { return outside::find_package_by_name(name); }

CellRef symbol_named(const std::string& name, const char* package) {
    return outside::intern_symbol(name, package_named(package));
}

CellRef keyword(const std::string& name) { return outside::intern_symbol(name, outside::keyword_package()); }

void set_variable(const char* name, CellRef value) { set_slot(symbol_named(name, "KORVA"), 0, value); }

CellRef call_builtin(CellRef (*handler)(), std::initializer_list<CellRef> args) {
    // The frame is opened with NIL, filled, closed with the argument count, and the cursor is
    // pointed at its first argument before the handler runs.
    ArgCursorGuard cursor;
    CellRef* base = open_frame(NIL);
    for (CellRef a : args) push_arg(a);
    close_frame(base, static_cast<int>(args.size()));
    arg_cursor = frame_args(base);
    args_remaining = static_cast<int>(args.size());
    CellRef result = handler();
    pop_arg_frame();
    return result;
}

std::string text_of(CellRef string) { return std::string(string_text(string), string_length(string)); }

namespace {
std::string pending_control, pending_args;
}

std::string format_nil(const std::string& control, const std::string& args_text) {
    Protected list(read_text("(" + args_text + ")"));
    ArgCursorGuard cursor;
    CellRef* base = open_frame(NIL);
    // FORMAT's first argument is the destination NIL, then the control string, then each element
    // read from args_text. For example, format_nil("~a ~a", "1 2") pushes four values, so n ends
    // at 4.
    push_arg(NIL);
    push_arg(make_string_from_text(control));
    int n = 2;
    for (CellRef p = list; consp(p); p = cdr(p), ++n) push_arg(car(p));
    close_frame(base, n);
    arg_cursor = frame_args(base);
    args_remaining = n;
    // The result stays protected until text_of copies it after the frame is popped.
    Protected result(lisp_format());
    pop_arg_frame();
    return text_of(result);
}

std::string format_error(const std::string& control, const std::string& args_text) {
    pending_control = control;
    pending_args = args_text;
    return error_message_of([] { format_nil(pending_control, pending_args); });
}

}  // namespace korva::testing
