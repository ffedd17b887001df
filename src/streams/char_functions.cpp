// Reading and writing characters, bytes and lines.
#include <string>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/stream_builtins.h"
#include "streams/stream_io.h"

namespace korva {

namespace {

// Longer lines cannot become strings: READ-LINE stops keeping characters
// there, still reading to the end of the line, and the string allocation
// reports the length. Any length past this one gets the same report.
constexpr size_t LongestKeptLine = 65536;

// The arguments of READ-CHAR, READ-BYTE and READ-LINE.
struct ReadArguments {
    // The stream to read, whether end of file is an error, and the value returned otherwise.
    CellRef stream, eof_error, eof_value;
};

ReadArguments take_read_arguments() {
    // The defaults are the value of *STANDARD-INPUT*, T and NIL, replaced in order by whichever
    // arguments are given.
    ReadArguments a{slot(sym::standard_input, 0), sym::t, NIL};
    if (more_args()) a.stream = next_stream_arg(false);
    if (more_args()) a.eof_error = next_arg();
    if (more_args()) a.eof_value = next_arg();
    check_no_more_args();
    return a;
}

// A non-NIL eof-error signals an error; otherwise the eof-value is the result.
CellRef at_end_of_file(const ReadArguments& a) {
    if (a.eof_error != NIL) error_no_arg("end of file on read");
    return a.eof_value;
}

CellRef output_stream_argument() {
    CellRef stream = more_args() ? next_stream_arg(true) : slot(sym::standard_output, 0);
    check_no_more_args();
    return stream;
}

// The same six blank characters that peek_nonblank skips in the reader.
bool white_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

CellRef lisp_read_char() {
    ReadArguments a = take_read_arguments();
    // The stream and eof-value stay protected while reading and building the result.
    ProtectGuard guard(a.stream, a.eof_value);
    int c = get_char(a.stream);
    return c == EndOfFile ? at_end_of_file(a) : make_character(c);
}

CellRef lisp_read_byte() {
    ReadArguments a = take_read_arguments();
    ProtectGuard guard(a.stream, a.eof_value);
    int c = get_char(a.stream);
    // The same read as READ-CHAR, returning the code as an integer.
    return c == EndOfFile ? at_end_of_file(a) : make_integer(c);
}

CellRef lisp_peek_char() {
    // PEEK-TYPE comes first; any non-NIL value skips blanks by reading them off the stream, and
    // end of file gives NIL with no error option.
    CellRef peek_type = more_args() ? next_arg() : NIL;
    Protected stream(more_args() ? next_stream_arg(false) : slot(sym::standard_input, 0));
    check_no_more_args();
    int c = peek_char(stream);
    while (peek_type != NIL && white_space(c)) {
        get_char(stream);
        c = peek_char(stream);
    }
    return c == EndOfFile ? NIL : make_character(c);
}

CellRef lisp_write_char() {
    Protected character(next_character_arg());
    put_char(output_stream_argument(), character_code(character));
    return character;
}

CellRef lisp_write_byte() {
    Protected byte(next_fixnum_arg());
    // Only the low 8 bits are written, so 300 writes 44, but the whole fixnum is returned.
    put_char(output_stream_argument(), fixnum_value(byte) & 255);
    return byte;
}

CellRef lisp_read_line() {
    ReadArguments a = take_read_arguments();
    ProtectGuard guard(a.stream, a.eof_value);
    std::string line;
    // A negative result from read_line is taken as end of file.
    if (read_line(a.stream, line, LongestKeptLine) < 0) return at_end_of_file(a);
    return make_string_from_text(line);
}

}  // namespace korva
