/*
 * Makes and empties the UNNAMED-STREAM queues behind the Lisp string-stream functions.
 * MAKE-STRING-INPUT-STREAM copies a substring into a new queue through put_char, and
 * MAKE-STRING-OUTPUT-STREAM returns an empty one. GET-OUTPUT-STREAM-STRING and take_queue_text
 * drain the queue with get_char, while GET-OUTPUT-STREAM-LIST detaches its cons chain.
 * queue_length and queue_column walk the queue without consuming it.
 */
#include "streams/string_streams.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/stream_builtins.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"

namespace korva {

namespace {

// The longest string GET-OUTPUT-STREAM-STRING will try to make.
constexpr int MaxQueueString = 65519;

// The walk stops at the first cell that is not a cons.
int queue_length(CellRef stream) {
    int length = 0;
    for (CellRef p = queue_head(stream); consp(p); p = cdr(p)) ++length;
    return length;
}

}  // namespace

std::string take_queue_text(CellRef stream) {
    std::string text;
    for (int c; (c = get_char(stream)) != EndOfFile;) text += static_cast<char>(c);
    return text;
}

CellRef take_queue_string(CellRef stream) {
    ProtectGuard guard(stream);
    // The length is counted before allocating, so a single new_string holds the whole queue and
    // the loop only removes characters from it.
    int length = queue_length(stream);
    if (length > MaxQueueString) error_no_arg("too long to process");
    CellRef string = new_string(length);
    char* text = string_text(string);  // no allocation from here on
    for (int i = 0; i < length; ++i) text[i] = static_cast<char>(get_char(stream));
    text[length] = '\0';
    return string;
}

// Example: a queue holding "ab\ncd" resets the column to 0 at the newline and then counts to 2.
int queue_column(CellRef stream) {
    int column = 0;
    for (CellRef p = queue_head(stream); consp(p); p = cdr(p)) {
        bool newline = type_byte(car(p)) == Character && character_code(car(p)) == '\n';
        column = newline ? 0 : column + 1;
    }
    return column;
}

CellRef lisp_make_string_input_stream() {
    Protected string(next_string_arg());
    int length = string_length(string);
    // Example: "hello" with start 1 and end 3 queues "el"; an end of NIL keeps the full length.
    int start = 0, end = length;
    if (more_args()) {
        CellRef start_arg = next_fixnum_arg();
        start = fixnum_value(start_arg);
        if (start < 0 || start > length) error_with_arg("string index out of bounds", start_arg);
    }
    if (more_args()) {
        CellRef end_arg = next_arg();
        if (end_arg != NIL) {
            if (!fixnump(end_arg)) bad_argument_type(end_arg);
            end = fixnum_value(end_arg);
            if (end < start || end > length) error_with_arg("string index out of bounds", end_arg);
        }
    }
    check_no_more_args();
    Protected stream(new_unnamed_stream());
    // Each character is fetched after the allocation before it, which may
    // move the string's characters.
    for (int i = start; i < end; ++i) put_char(stream, static_cast<unsigned char>(string_text(string)[i]));
    return stream;
}

CellRef lisp_make_string_output_stream() {
    arg_cursor += args_remaining;  // extra arguments are ignored
    args_remaining = 0;
    return new_unnamed_stream();
}

CellRef lisp_get_output_stream_string() {
    CellRef stream = next_arg_of_type(UnnamedStream);
    check_no_more_args();
    return take_queue_string(stream);
}

CellRef lisp_get_output_stream_list() {
    CellRef stream = next_arg_of_type(UnnamedStream);
    check_no_more_args();
    // The queue's own conses are returned, not copied, and the stream is left empty.
    CellRef list = queue_head(stream);
    set_queue_head(stream, NIL);
    set_queue_tail(stream, NIL);
    return list;
}

}  // namespace korva
