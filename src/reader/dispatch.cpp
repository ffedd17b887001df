// The # read macro and its dispatch characters.
#include <cctype>
#include <string>

#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/outside.h"
#include "reader/read_macros.h"
#include "reader/reader.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"

namespace korva {

namespace {

// Each dispatch reader returns its object wrapped in a one-element list; the block comment and a
// failed feature test return NIL instead.
CellRef list1(CellRef x) { return make_cons(x, NIL); }

CellRef read_function_form(CellRef stream) {
    Protected x(read_required(stream));
    Protected form(make_cons(x, NIL));
    // #'X reads as (FUNCTION X).
    form = make_cons(rsym::function, form);
    return list1(form);
}

// The list of #( and #S: a "." is an ordinary element here.
CellRef read_plain_list(CellRef stream) {
    if (peek_nonblank(stream) != '(') error_no_arg("expecting an open paren");
    outside::get_char(stream);
    return read_list_body(stream, false);
}

// The list is walked twice, once to size the array and once to fill it: #(A B C) gives a
// three-slot array.
CellRef read_vector(CellRef stream) {
    Protected list(read_plain_list(stream));
    int n = 0;
    for (CellRef p = list; consp(p); p = cdr(p)) ++n;
    Protected vector(new_array(n));
    int i = 0;
    for (CellRef p = list; consp(p); p = cdr(p)) set_slot(vector, i++, car(p));
    return list1(vector);
}

// #. evaluates the following form at read time and yields its value.
CellRef read_time_eval(CellRef stream) {
    Protected form;
    read_item(stream, &form.value);
    Protected value(outside::eval_form(form));
    return list1(value);
}

// #: makes a new symbol from the token text without interning it.
CellRef read_uninterned(CellRef stream) {
    Token token;
    read_token(stream, token);
    Protected symbol(new_symbol(token.text));
    return list1(symbol);
}

// Digits and A-F in either case are recognised, then any digit not below the radix is rejected:
// '8' in radix 8 gives -1.
int radix_digit(int c, int radix) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    return d < radix ? d : -1;
}

// Reads digits up to the first non-digit, which is pushed back, as is EOF; no digits at all gives
// 0. #x1F gives 1, then 1*16+15 = 31, and #xFFFFFFFF wraps to -1.
CellRef read_radix_integer(CellRef stream, int radix) {
    uint32_t value = 0;  // wraps around as a 32-bit register would
    for (;;) {
        int c = outside::get_char(stream);
        int d = c < 0 ? -1 : radix_digit(c, radix);
        if (d < 0) {
            outside::unget_char(stream, c);
            break;
        }
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
    }
    return list1(make_integer(static_cast<int32_t>(value)));
}

// Only the shape is checked here: the constructor names a part that is not a
// number ("not a number"), also when suppressed tokens made both parts NIL.
CellRef read_complex(CellRef stream) {
    Protected parts;
    read_item(stream, &parts.value);
    CellRef s = parts;
    if (!consp(s) || !consp(cdr(s)) || cdr(cdr(s)) != NIL) error_with_arg("bad complex number specification", parts);
    Protected c(make_complex_from_reals(car(s), car(cdr(s))));
    return list1(c);
}

CellRef read_structure(CellRef stream) {
    Protected list(read_plain_list(stream));
    Protected s(outside::read_structure_syntax(list));
    return list1(s);
}

// A one-character name is that character. Longer names compare case-insensitively: a leading M-
// adds 128, then come NEWLINE, SPACE or RUBOUT, a single character taken from the unconverted
// name, or C- plus one character keeping its low five bits. M-C-a gives 128 + (65 & 31) = 129; m-a
// keeps its lower case and gives 128 + 97 = 225.
int character_name_code(const std::string& name) {
    if (name.size() == 1) return static_cast<unsigned char>(name[0]);
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    int code = 0;
    size_t at = 0;
    if (upper.compare(0, 2, "M-") == 0) {
        code = 128;
        at = 2;
    }
    std::string rest = upper.substr(at);
    if (rest == "NEWLINE") return code + 10;
    if (rest == "SPACE") return code + 32;
    if (rest == "RUBOUT") return code + 127;
    if (rest.size() == 1) return code + static_cast<unsigned char>(name[at]);
    if (rest.size() == 3 && rest.compare(0, 2, "C-") == 0) return code + (static_cast<unsigned char>(rest[2]) & 31);
    error_with_arg("unknown character name", make_string_from_text(name));
}

CellRef read_character(CellRef stream) {
    std::string name;
    int c = outside::get_char(stream);
    if (c < 0) error_no_arg("EOF reached before expression end");
    name += static_cast<char>(c);
    for (;;) {
        c = outside::get_char(stream);
        if (c < 0) break;
        // The first character is always taken, so #\( works; later ones only while they are
        // constituents, backslash or bar, with at most 99 in all.
        if (name.size() >= 99 || !(readtable_entry(c) == rsym::constituent || c == '\\' || c == '|')) {
            outside::unget_char(stream, c);
            break;
        }
        name += static_cast<char>(c);
    }
    // When read-suppress is non-NIL the name is not decoded, so an unknown name raises no error.
    if (rsym::value_of(rsym::read_suppress) != NIL) return list1(NIL);
    return list1(make_character(character_name_code(name)));
}

// Depth counts nested #| |# pairs, and EOF ends the comment quietly: #| a #| b |# c |# goes 1, 2,
// 1, 0.
CellRef skip_block_comment(CellRef stream) {
    int depth = 1;
    int previous = -1;
    while (depth > 0) {
        int c = outside::get_char(stream);
        if (c < 0) break;
        if (previous == '|' && c == '#') {
            --depth;
            c = -1;  // a matched pair's characters start no new pair
        } else if (previous == '#' && c == '|') {
            ++depth;
            c = -1;
        }
        previous = c;
    }
    return NIL;
}

// A read_item result of 0 produced nothing, so reading goes on; a negative result is EOF.
int read_some_object(CellRef stream, CellRef* object) {
    for (;;) {
        int step = read_item(stream, object);
        if (step != 0) return step;
    }
}

CellRef read_feature_test(CellRef stream, char sign) {
    Protected expression, object;
    if (read_some_object(stream, &expression.value) < 0) error_no_arg("EOF reached before expression end");
    if (feature_present(expression, sign)) {
        if (read_some_object(stream, &object.value) < 0) error_no_arg("EOF reached before expression end");
        return list1(object);
    }
    // When the test fails, the next object is read with read-suppress bound to T through a
    // DynamicBindings entry holding the old value; Unbind undoes the binding when the function's
    // scope ends, and the object is dropped.
    CellRef saved = DynamicBindings;
    CellRef old_value = slot(rsym::read_suppress, 0);
    CellRef binding = make_cons(rsym::read_suppress, old_value);
    DynamicBindings = make_cons(binding, DynamicBindings);
    set_slot(rsym::read_suppress, 0, sym::t);
    struct Unbind {
        CellRef saved;
        ~Unbind() { undo_dynamic_bindings(saved); }
    } unbind{saved};
    if (read_some_object(stream, &object.value) < 0) error_no_arg("EOF reached before expression end");
    return NIL;
}

}  // namespace

CellRef read_macro_dispatch() {
    Protected stream(next_arg());
    // An optional second argument is read and ignored.
    if (more_args()) next_arg();
    check_no_more_args();
    int c = outside::get_char(stream);
    switch (c) {
        case '\'': return read_function_form(stream);
        // The paren is pushed back so that read_plain_list finds it.
        case '(': outside::unget_char(stream, c); return read_vector(stream);
        case '.': return read_time_eval(stream);
        case ':': return read_uninterned(stream);
        case 'B': case 'b': return read_radix_integer(stream, 2);
        case 'O': case 'o': return read_radix_integer(stream, 8);
        case 'X': case 'x': return read_radix_integer(stream, 16);
        case 'C': case 'c': return read_complex(stream);
        case 'S': case 's': return read_structure(stream);
        case '\\': return read_character(stream);
        case '|': return skip_block_comment(stream);
        case '+': case '-': return read_feature_test(stream, static_cast<char>(c));
        default:
            if (c < 0) error_no_arg("EOF reached before expression end");
            error_with_arg("illegal character after #", make_character(c));
    }
}

}  // namespace korva
