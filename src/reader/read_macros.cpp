/*
 * Implements the built-in read macros and the list and string readers they share. Each handler
 * takes its stream and character from the argument stack and returns a one-element list holding
 * the object read, or NIL when nothing was read; call_read_macro in the reader tells the two apart
 * that way. Quote, backquote and comma wrap one expression from read_required in a two-element
 * form, and the open-paren and string macros pass the stream to read_list_body and
 * read_string_body.
 */
#include "reader/read_macros.h"

#include <cstring>
#include <string>

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/outside.h"
#include "reader/reader.h"
#include "reader/reader_symbols.h"

namespace korva {

namespace {

// The stream argument; the character is accepted and ignored.
CellRef macro_stream_arg() {
    CellRef stream = next_arg();
    if (more_args()) next_arg();
    check_no_more_args();
    return stream;
}

CellRef list1(CellRef x) { return make_cons(x, NIL); }

// ((operator x)) with x read by read_expression.
CellRef wrapped_form(CellRef op, CellRef stream) {
    // The stream and each partial result stay protected because reading and make_cons may run a
    // collection. Reading 'a gives ((QUOTE A)).
    ProtectGuard g(stream);
    Protected x(read_required(stream));
    Protected form(make_cons(x, NIL));
    form = make_cons(op, form);
    return list1(form);
}

}  // namespace

CellRef call_macro_function(CellRef function, CellRef stream, int code) {
    return outside::call_function(function, stream, make_character(code));
}

CellRef read_required(CellRef stream) {
    Protected x;
    if (!read_expression(stream, &x.value)) error_no_arg("EOF reached before expression end");
    return x;
}

CellRef read_macro_quote() { return wrapped_form(rsym::quote, macro_stream_arg()); }
CellRef read_macro_backquote() { return wrapped_form(rsym::backquote, macro_stream_arg()); }

CellRef read_macro_comma() {
    CellRef stream = macro_stream_arg();
    // A comma followed by @ becomes COMMA-AT, as in ,@x; any other character is put back to start
    // the expression of a plain comma.
    int c = outside::get_char(stream);
    if (c == '@') return wrapped_form(rsym::comma_at, stream);
    outside::unget_char(stream, c);
    return wrapped_form(rsym::comma, stream);
}

CellRef read_macro_string() {
    Protected s(read_string_body(macro_stream_arg()));
    return list1(s);
}

CellRef read_macro_open_paren() {
    Protected list(read_list_body(macro_stream_arg(), true));
    return list1(list);
}

CellRef read_macro_close_paren() {
    macro_stream_arg();
    error_no_arg("misplaced close paren");
}

CellRef read_macro_semicolon() {
    CellRef stream = macro_stream_arg();
    // Skips through the newline or end of file, then returns NIL so the reader counts nothing as
    // produced and goes on with the next item.
    for (int c = outside::get_char(stream); c >= 0 && c != '\n'; c = outside::get_char(stream)) {}
    return NIL;
}

CellRef read_list_body(CellRef stream_arg, bool dot_allowed) {
    Protected stream(stream_arg);
    Protected head, tail, item;
    for (;;) {
        int c = peek_nonblank(stream);
        if (c == ')') {
            outside::get_char(stream);
            return head;
        }
        int step = read_item(stream, &item.value);
        if (step < 0) error_no_arg("EOF reached before expression end");
        // A step of 0, such as white space or a comment, produced nothing, so the loop goes on.
        if (step == 0) continue;
        // The dot must follow at least one element and be followed by one expression and the close
        // paren. (a . b) sets the cdr of the last cell to B, while (. b) and (a . b c) are errors.
        // The NIL test keeps a NIL item from matching when rsym::dot is NIL.
        if (dot_allowed && item.value == rsym::dot && rsym::dot != NIL) {
            if (head.value == NIL) error_no_arg("invalid dotted pair");
            set_cdr(tail, read_required(stream));
            if (peek_nonblank(stream) != ')') error_no_arg("invalid dotted pair");
            outside::get_char(stream);
            return head;
        }
        // Head and tail let each element be appended in constant time, keeping the list in reading
        // order; an empty () returns head still NIL.
        CellRef cell = make_cons(item, NIL);
        if (head.value == NIL)
            head = cell;
        else
            set_cdr(tail, cell);
        tail = cell;
    }
}

CellRef read_string_body(CellRef stream_arg) {
    Protected stream(stream_arg);
    // Collected natively and made a STRING once: the same text as growing a
    // string in chunks of 100, without the copies.
    std::string text;
    for (;;) {
        int c = outside::get_char(stream);
        if (c < 0) error_no_arg("EOF reached before expression end");
        if (c == '"') break;
        if (c == '\\') {
            c = outside::get_char(stream);
            if (c < 0) error_no_arg("EOF reached before expression end");
            // An octal escape takes exactly three digits, the first and two more, kept to the low
            // 8 bits: \101 gives 65 and \777 gives 511 & 255 = 255.
            if (c >= '0' && c <= '7') {
                int value = c - '0';
                for (int k = 0; k < 2; ++k) {
                    int d = outside::get_char(stream);
                    if (d < '0' || d > '7') error_no_arg("invalid octal digit");
                    value = value * 8 + (d - '0');
                }
                c = value & 255;
            } else if (c == 'n') {
                c = 10;
            } else if (c == 't') {
                c = 9;
            } else if (c == 'f') {
                c = 12;
            } else if (c == 'r') {
                c = 13;
            }
        }
        // Any other escaped character, such as a quote or a backslash, is kept as itself; every
        // character goes into text as one byte.
        text += static_cast<char>(c);
    }
    if (text.size() > 65535) error_no_arg("array too large");
    return make_string_from_text(text);
}

}  // namespace korva
