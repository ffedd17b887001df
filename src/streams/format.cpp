/*
 * Interprets FORMAT control text. format_text copies literal text to the run's stream and hands
 * each directive, parsed by parse_directive, to a handler that takes its values from the shared
 * argument cursor (arg_cursor and args_remaining). Bracketed directives run their body by calling
 * format_text again from a position inside the same text; that call returns a Stop as soon as it
 * meets a closing ~), ~;, ~] or ~}, and the handler then uses find_closing to move past the whole
 * construct. ~? and the ~{ forms that iterate over a list push its elements on the argument stack
 * through PushedArguments, which puts the cursor back afterwards.
 */
#include "streams/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/char_classes.h"
#include "reader/outside.h"
#include "reader/printer.h"
#include "streams/format_directive.h"

namespace korva {

namespace {

// One control text being interpreted, with the start of its argument list.
struct FormatRun : FormatParameterSource {
    // The control text as a std::string; every position passed between these functions is an index
    // into it.
    std::string text;
    CellRef control;  // the STRING, for error messages; kept alive by its owner
    CellRef stream;
    // First argument of the list the directives currently read from; ~n@* counts from here and ~:*
    // cannot go before it.
    CellRef* list_start;

    // A V parameter consumes the next argument, which must be a FIXNUM, and clamps it to 0..256,
    // the same ceiling parse_parameter puts on written digits.
    int next_v_argument() override {
        CellRef v = next_arg();
        if (type_byte(v) != Fixnum) bad_argument_type(v);
        int n = fixnum_value(v);
        return n < 0 ? 0 : n > 256 ? 256 : n;
    }
    int remaining_arguments() override { return args_remaining; }
};

// Where format_text stopped: the closing directive character and the index just past it, or 0 and
// the text length when the text ran out.
struct Stop {
    char character = 0;  // the closing directive that ended the text, 0 at its end
    size_t after = 0;
};

Stop format_text(FormatRun& run, size_t from);

std::string string_text_of(CellRef s) { return std::string(string_text(s), string_length(s)); }

// Reports the control text from `from` on, so the message shows where interpretation failed.
[[noreturn]] void fail_with_rest(const char* message, const std::string& text, size_t from) {
    error_with_arg(message, make_string_from_text(text.substr(from)));
}

void write_repeated(CellRef stream, char c, int n) {
    if (n > 0) write_text(stream, std::string(static_cast<size_t>(n), c));
}

// The text an object prints as, measured through the output counter.
int printed_length(CellRef object, bool escape, bool nil_as_parens) {
    // Gives the length without writing to the run's stream: the counter is reset, the object
    // printed with a NIL stream, and the count read back. Under the colon modifier NIL counts as
    // the two characters of ().
    if (nil_as_parens && object == NIL) return 2;
    outside::reset_output_count();
    print_object(NIL, object, escape);
    return outside::output_count();
}

void print_argument(CellRef stream, CellRef object, bool escape, bool nil_as_parens) {
    if (nil_as_parens && object == NIL)
        write_text(stream, "()");
    else
        print_object(stream, object, escape);
}

// ~mincol,colinc,minpad,padcharA and ~S. Without @ the object is printed first and the padding
// follows; with @ its length is measured first so the padding goes before it. minpad characters
// are added, then colinc more at a time until mincol is reached, so the width can pass mincol:
// "ab" under ~5,4A gets 4 pad characters, for a width of 6.
void padded_print(FormatRun& run, const FormatDirective& d, CellRef object_arg, bool escape) {
    Protected object(object_arg);
    int mincol = d.param(0) < 0 ? 0 : d.param(0);
    int colinc = d.param(1) < 1 ? 1 : d.param(1);
    int minpad = d.param(2) < 0 ? 0 : d.param(2);
    char padchar = d.param(3) < 0 ? ' ' : static_cast<char>(d.param(3));
    // minpad alone already fills that many columns, so mincol is never below it.
    if (mincol < minpad) mincol = minpad;
    // Zero width: no padding, so nothing needs counting.
    if (mincol == 0) {
        print_argument(run.stream, object, escape, d.colon);
        return;
    }
    int n;
    if (!d.at) {
        // The counter is reset just before printing so its count is exactly what this object
        // wrote.
        outside::reset_output_count();
        print_argument(run.stream, object, escape, d.colon);
        n = outside::output_count();
    } else {
        n = printed_length(object, escape, d.colon);
    }
    write_repeated(run.stream, padchar, minpad);
    n += minpad;
    while (n < mincol) {
        write_repeated(run.stream, padchar, colinc);
        n += colinc;
    }
    if (d.at) print_argument(run.stream, object, escape, d.colon);
}

// Right-justifies: pads on the left up to width and never truncates a longer text; a negative
// padchar means a space.
void left_padded(CellRef stream, const std::string& text, int width, int padchar) {
    if (width > 0 && static_cast<int>(text.size()) < width)
        write_repeated(stream, padchar < 0 ? ' ' : static_cast<char>(padchar), width - static_cast<int>(text.size()));
    write_text(stream, text);
}

void check_parameter_count(FormatRun& run, const FormatDirective& d, int most) {
    if (d.count > most) error_with_arg("too many prefix parameters in format", run.control);
}

// Turns a numeric directive whose argument is not a number into a plain ~widthA: only the width is
// kept and the modifiers are dropped, so the object prints without escapes and is padded on its
// right.
FormatDirective as_padding(const FormatDirective& d, int width) {
    FormatDirective a = d;
    for (int& p : a.params) p = -1;
    a.params[0] = width;
    a.count = 1;
    a.colon = false;
    a.at = false;
    return a;
}

// ~mincol,padcharD, ~O and ~X. A non-FIXNUM argument is printed as by ~A with the same width. The
// printf format is built from the directive, so ~@D gives %+ld and 5 prints as +5.
void integer_directive(FormatRun& run, const FormatDirective& d) {
    check_parameter_count(run, d, 2);
    CellRef arg = next_arg();
    if (type_byte(arg) != Fixnum) {
        padded_print(run, as_padding(d, d.param(0)), arg, false);
        return;
    }
    const char* conversion = d.character == 'D' ? "d" : d.character == 'O' ? "o" : "x";
    std::string printf_format = std::string("%") + (d.at ? "+" : "") + "l" + conversion;
    char buffer[64];
    long value = fixnum_value(arg);
    if (d.character == 'D')
        std::snprintf(buffer, sizeof buffer, printf_format.c_str(), value);
    else  // octal and hexadecimal show the 32-bit pattern
        std::snprintf(buffer, sizeof buffer, printf_format.c_str(), static_cast<unsigned long>(static_cast<uint32_t>(value)));
    // mincol and padchar go to left_padded, so ~5,'0D of 42 writes 00042.
    left_padded(run.stream, buffer, d.param(0), d.param(1));
}

// Converts any of the three real types to a double for printf; a ratio divides its numerator by
// its denominator. Anything else gives false.
bool number_as_double(CellRef x, double& out) {
    switch (type_byte(x)) {
        case Fixnum: out = fixnum_value(x); return true;
        case Flonum: out = flonum_value(x); return true;
        case Ratio: out = static_cast<double>(ratio_numerator(x)) / ratio_denominator(x); return true;
        default: return false;
    }
}

// ~w,d,padcharF, ~E and ~G: w is the width padded to on the left, d the digits after the point,
// left to printf's default when absent. Non-numbers are printed as by ~wA.
void float_directive(FormatRun& run, const FormatDirective& d) {
    check_parameter_count(run, d, 3);
    CellRef arg = next_arg();
    double value;
    if (!number_as_double(arg, value)) {
        padded_print(run, as_padding(d, d.param(0)), arg, false);
        return;
    }
    char kind = d.character == 'E' ? 'e' : d.character == 'G' ? 'g' : 'f';
    // A value beyond 1e100 in magnitude is written as by ~E instead of in fixed notation.
    if (kind == 'f' && std::fabs(value) > 1e100) kind = 'e';
    std::string printf_format = "%";
    if (d.at) printf_format += '+';
    if (d.param(1) >= 0) {
        printf_format += '.';
        printf_format += std::to_string(d.param(1));
    }
    printf_format += kind;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, printf_format.c_str(), value);
    left_padded(run.stream, buffer, d.param(0), d.param(2));
}

int count_or(const FormatDirective& d, int fallback) { return d.param(0) < 0 ? fallback : d.param(0); }

// ~colnum,colincT, measured from the stream's column col. With @, colnum spaces are written and
// then more up to the next multiple of colinc: col 3 under ~2,4@T writes 5, ending at 8. Without
// @, a column short of colnum moves to it; otherwise the target is the first colnum+k*colinc at or
// past col, and a column already on one moves on by colinc: col 10 under ~4,3T writes 3.
void tabulate(FormatRun& run, const FormatDirective& d) {
    int colnum = count_or(d, 1);
    int colinc = d.param(1) < 0 ? 1 : d.param(1);
    int col = stream_column(run.stream);
    int spaces;
    if (d.at) {
        // The modulo below needs a nonzero colinc; under @ zero acts as 1.
        if (colinc == 0) colinc = 1;
        spaces = colnum + ((colinc - (col + colnum) % colinc) % colinc);
    } else if (col < colnum) {
        spaces = colnum - col;
    } else if (colinc == 0) {
        spaces = 0;
    } else {
        spaces = colnum - col + colinc * ((col - colnum + colinc - 1) / colinc);
        if (spaces == 0) spaces = colinc;
    }
    write_repeated(run.stream, ' ', spaces);
}

// ~ followed by a newline: the parse has already consumed the newline, and the blanks after it are
// skipped here. ~@ writes a newline in its place, ~: writes the blanks out.
void skip_newline(FormatRun& run, const FormatDirective& d, size_t& pos) {
    if (d.at) write_text(run.stream, "\n");
    size_t i = pos;
    while (i < run.text.size() && std::strchr(" \t\v\f\r", run.text[i])) ++i;
    if (d.colon) write_text(run.stream, run.text.substr(pos, i - pos));
    pos = i;
}

// ~n* skips n arguments (default 1), ~n:* backs up n (default 1), ~n@* goes to the nth of the
// current list (default 0). The target must lie between list_start and the end of the arguments,
// and args_remaining is recomputed from it.
void move_arguments(FormatRun& run, const FormatDirective& d) {
    check_parameter_count(run, d, 1);
    int n = d.param(0);
    CellRef* target;
    if (d.at) target = run.list_start + (n < 0 ? 0 : n);
    else if (d.colon) target = arg_cursor - (n < 0 ? 1 : n);
    else target = arg_cursor + (n < 0 ? 1 : n);
    CellRef* end = arg_cursor + args_remaining;
    if (target < run.list_start || target > end) error_no_arg("too few arguments");
    args_remaining = static_cast<int>(end - target);
    arg_cursor = target;
}

// Makes the elements of a list the current arguments; the guard restores
// the cursor and the ArgStack top.
struct PushedArguments {
    CellRef* saved_top;
    CellRef* saved_cursor;
    int saved_remaining;
    explicit PushedArguments(CellRef list)
        : saved_top(arg_stack.top), saved_cursor(arg_cursor), saved_remaining(args_remaining) {
        CellRef* first = arg_stack.top;
        int n = 0;
        // Elements up to the first non-cons cdr are pushed, so a dotted tail is ignored and an
        // empty list leaves no arguments.
        for (; consp(list); list = cdr(list), ++n) push_arg(car(list));
        arg_cursor = first;
        args_remaining = n;
    }
    // Setting the top back to saved_top drops everything pushed since construction, including what
    // format_to_stream pushes after an empty list.
    ~PushedArguments() {
        arg_stack.top = saved_top;
        arg_cursor = saved_cursor;
        args_remaining = saved_remaining;
    }
};

// A nested run over another control string, writing to the same stream; callers reset list_start
// when the nested text has its own list.
FormatRun sub_run(const FormatRun& outer, CellRef control) {
    FormatRun r;
    r.text = string_text_of(control);
    r.control = control;
    r.stream = outer.stream;
    r.list_start = outer.list_start;
    return r;
}

// ~? takes a control string and a list whose elements become its arguments; ~@? runs the string on
// the current arguments, so whatever it consumes is consumed here too.
void embedded_control(FormatRun& run, const FormatDirective& d) {
    Protected control(next_string_arg());
    if (d.at) {
        FormatRun inner = sub_run(run, control);
        format_text(inner, 0);
        return;
    }
    CellRef list = next_arg();
    if (!listp(list)) bad_argument_type(list);
    PushedArguments pushed(list);
    FormatRun inner = sub_run(run, control);
    inner.list_start = arg_cursor;
    format_text(inner, 0);
}

// The body goes to a fresh unnamed stream and its text is then written back case-converted: ~(
// lowercases, ~:( capitalizes each word, ~@( capitalizes the first letter and lowercases the rest,
// ~:@( uppercases. ~:(hello world~) gives Hello World.
void case_conversion(FormatRun& run, const FormatDirective& d, size_t& pos) {
    Protected buffer(new_unnamed_stream());
    CellRef outer_stream = run.stream;
    Protected keep(outer_stream);
    run.stream = buffer;
    // Puts the stream back if format_text leaves early, so the run never stays pointed at the
    // buffer.
    struct Restore {
        FormatRun& run;
        CellRef stream;
        ~Restore() { run.stream = stream; }
    } restore{run, outer_stream};
    // Runs until the body's closing directive returns, so the case is applied only once all the
    // body's text exists.
    format_text(run, pos);
    run.stream = outer_stream;
    std::string out = outside::take_queue_text(buffer);
    bool first_letter_done = false, word_start = true;
    for (char& ch : out) {
        int c = static_cast<unsigned char>(ch);
        int shown = c;
        if (d.colon && d.at) {
            shown = upcase_code(c);
        } else if (d.colon) {
            shown = word_start ? upcase_code(c) : downcase_code(c);
        } else if (d.at) {
            shown = !first_letter_done ? upcase_code(c) : downcase_code(c);
            if (is_letter(c)) first_letter_done = true;
        } else {
            shown = downcase_code(c);
        }
        // Any non-letter, digits and punctuation included, makes the next character start a word.
        word_start = !is_letter(c);
        ch = static_cast<char>(shown);
    }
    write_text(run.stream, out);
    // format_text stopped at ~) without reporting where, so a scan from the body's start finds the
    // closing directive and the position after it.
    ClosingFound close = find_closing(run.text, pos, ")");
    if (!close.found) error_with_arg("incomplete ~( directive", run.control);
    pos = close.directive.end;
}

// ~[: every ~; at depth 0 up to ~] is recorded first, then one clause is chosen and run by
// format_text, which stops at that clause's closing ~; or ~].
void conditional(FormatRun& run, const FormatDirective& d, size_t& pos) {
    // The clause boundaries at depth 0, up to the closing ~].
    std::vector<FormatDirective> separators;
    bool closed = false;
    size_t end = pos;
    for (size_t at = pos;;) {
        ClosingFound next = find_closing(run.text, at, ";]");
        if (!next.found) break;
        if (next.directive.character == ']') {
            closed = true;
            end = next.directive.end;
            break;
        }
        separators.push_back(next.directive);
        at = next.directive.end;
    }
    long clause_start = -1;  // -1: no clause is processed
    // ~@[ tests the next argument and, when it is not NIL, puts it back for the clause to use; NIL
    // runs no clause.
    if (d.at) {
        CellRef arg = next_arg();
        if (arg != NIL) {
            --arg_cursor;
            ++args_remaining;
            clause_start = static_cast<long>(pos);
        }
    } else if (d.colon) {
        CellRef arg = next_arg();
        if (arg == NIL) {
            clause_start = static_cast<long>(pos);
        } else {
            if (separators.empty()) error_with_arg("missing 'true' clause", run.control);
            clause_start = static_cast<long>(separators[0].end);
        }
    } else {
        // ~n[, or without a parameter a FIXNUM argument, picks clause n counting from 0, a
        // negative number counting as 0. Past the last clause, the clause after the last ~:; is
        // the default: ~[zero~;one~:;many~] gives many for 5 and one for 1.
        int n = d.param(0);
        if (n < 0) {
            CellRef arg = next_arg();
            if (type_byte(arg) != Fixnum) bad_argument_type(arg);
            n = fixnum_value(arg);
        }
        if (n < 0) n = 0;
        if (n == 0) {
            clause_start = static_cast<long>(pos);
        } else if (static_cast<size_t>(n) <= separators.size()) {
            clause_start = static_cast<long>(separators[n - 1].end);
        } else {
            for (const auto& s : separators)
                if (s.colon) clause_start = static_cast<long>(s.end);
        }
    }
    if (clause_start >= 0) format_text(run, static_cast<size_t>(clause_start));
    if (!closed) error_with_arg("incomplete ~[ directive", run.control);
    pos = end;
}

// outside::break_check runs every thousand passes, including in a loop whose body consumes no
// arguments and that has no limit.
void break_every_thousand(long passes) {
    if (passes % 1000 == 0) outside::break_check();
}

// The body is the text up to ~}, or the next argument string when that text is empty; n caps the
// passes and ~:} forces at least one. ~{ iterates over a list's elements, ~@{ over the remaining
// arguments, ~:{ over a list of sublists and ~:@{ over remaining arguments that are sublists, each
// sublist supplying the arguments of one pass.
void iteration(FormatRun& run, const FormatDirective& d, size_t& pos) {
    ClosingFound close = find_closing(run.text, pos, "}");
    if (!close.found) error_with_arg("incomplete ~{ directive", run.control);
    bool at_least_once = close.directive.colon;
    int limit = d.param(0);
    Protected body_control(run.control);
    size_t body_start = pos;
    bool string_body = close.directive.start == pos;
    if (string_body) body_control = next_string_arg();
    auto run_body = [&](CellRef* list_start) {
        if (string_body) {
            FormatRun body = sub_run(run, body_control);
            body.list_start = list_start;
            format_text(body, 0);
            return;
        }
        // A body in the same text runs on run itself, with list_start moved for ~@* and put back
        // afterwards.
        CellRef* saved = run.list_start;
        run.list_start = list_start;
        format_text(run, body_start);
        run.list_start = saved;
    };
    long passes = 0;
    auto may_pass = [&](bool have_more) {
        // The limit is checked before ~:}, so ~0:{...~:} makes no pass.
        if (limit >= 0 && passes >= limit) return false;
        return have_more || (at_least_once && passes == 0);
    };
    if (!d.colon && !d.at) {
        CellRef list = next_arg();
        if (!listp(list)) bad_argument_type(list);
        PushedArguments pushed(list);
        CellRef* start = arg_cursor;
        while (may_pass(args_remaining > 0)) {
            run_body(start);
            break_every_thousand(++passes);
        }
    } else if (d.at && !d.colon) {
        CellRef* start = arg_cursor;
        while (may_pass(args_remaining > 0)) {
            run_body(start);
            break_every_thousand(++passes);
        }
    } else if (d.colon && !d.at) {
        Protected sublists(next_arg());
        if (!listp(sublists)) bad_argument_type(sublists);
        while (may_pass(consp(sublists))) {
            // A forced pass with no sublist left runs with no arguments.
            CellRef sub = consp(sublists) ? car(sublists) : NIL;
            if (consp(sublists)) sublists = cdr(sublists);
            if (!listp(sub)) bad_argument_type(sub);
            PushedArguments pushed(sub);
            run_body(arg_cursor);
            break_every_thousand(++passes);
        }
    } else {
        while (may_pass(args_remaining > 0)) {
            CellRef sub = args_remaining > 0 ? next_arg() : NIL;
            if (!listp(sub)) bad_argument_type(sub);
            PushedArguments pushed(sub);
            run_body(arg_cursor);
            break_every_thousand(++passes);
        }
    }
    pos = close.directive.end;
}

// Writes the literal text between tildes in chunks and dispatches each directive; it returns at
// the first closing directive so the handler of the enclosing construct can take over.
Stop format_text(FormatRun& run, size_t from) {
    const std::string& t = run.text;
    size_t pos = from;
    while (pos < t.size()) {
        size_t tilde = t.find('~', pos);
        if (tilde != pos) {
            size_t stop = tilde == std::string::npos ? t.size() : tilde;
            write_text(run.stream, std::string_view(t).substr(pos, stop - pos));
            pos = stop;
            continue;
        }
        FormatDirective d;
        DirectiveParse parsed = parse_directive(t, tilde, &run, d);
        if (parsed == DirectiveParse::TooManyParameters)
            error_with_arg("too many prefix parameters in format", run.control);
        // A tilde that ends the text, possibly after parameters or modifiers.
        if (parsed == DirectiveParse::EndOfText) fail_with_rest("expecting a format directive", t, tilde + 1);
        pos = d.end;
        switch (d.character) {
            case 'A': padded_print(run, d, next_arg(), false); break;
            case 'S': padded_print(run, d, next_arg(), true); break;
            case 'D':
            case 'O':
            case 'X': integer_directive(run, d); break;
            case 'E':
            case 'F':
            case 'G': float_directive(run, d); break;
            case '%': write_repeated(run.stream, '\n', count_or(d, 1)); break;
            // ~n& starts a fresh line and adds n-1 more newlines; ~0& writes nothing.
            case '&':
                if (count_or(d, 1) > 0) {
                    fresh_line(run.stream);
                    write_repeated(run.stream, '\n', count_or(d, 1) - 1);
                }
                break;
            case '|': write_repeated(run.stream, '\f', count_or(d, 1)); break;
            // ~n~ writes n tildes, and at least one.
            case '~': write_repeated(run.stream, '~', d.param(0) <= 0 ? 1 : d.param(0)); break;
            case '\n': skip_newline(run, d, pos); break;
            case 'T': tabulate(run, d); break;
            case '*': move_arguments(run, d); break;
            case '?': embedded_control(run, d); break;
            case '(': case_conversion(run, d, pos); break;
            case '[': conditional(run, d, pos); break;
            case '{': iteration(run, d, pos); break;
            case ')':
            case ';':
            case ']':
            case '}': return Stop{d.character, pos};
            // The text shown starts at the directive character.
            default: fail_with_rest("unknown format directive", t, d.end - 1);
        }
    }
    return Stop{0, pos};
}

}  // namespace

// The destination is chosen first: NIL collects the output in a new unnamed stream and returns it
// as a string, T writes to the stream held by the standard-output symbol, and an open file stream
// or an unnamed stream is written directly.
CellRef lisp_format() {
    CellRef destination = next_arg();
    Protected stream;
    bool to_string = destination == NIL;
    if (to_string) {
        stream = new_unnamed_stream();
    } else if (destination == sym::t) {
        stream = slot(sym::standard_output, 0);
    } else if (type_byte(destination) == FileStream) {
        // A closed file stream has slot -1.
        if (static_cast<int16_t>(load_u16(destination, payload::FileSlot)) == -1) error_no_arg("file not open");
        stream = destination;
    } else if (type_byte(destination) == UnnamedStream) {
        stream = destination;
    } else {
        bad_argument_type(destination);
    }
    FormatRun run;
    run.control = next_string_arg();
    run.text = string_text_of(run.control);
    run.stream = stream;
    run.list_start = arg_cursor;
    format_text(run, 0);
    arg_cursor += args_remaining;  // arguments left over are ignored
    args_remaining = 0;
    return to_string ? outside::take_queue_string(stream) : NIL;
}

// PushedArguments on an empty list only records the argument stack state; the arguments are pushed
// above it, the cursor is pointed at the first of them, and the guard restores everything on
// return.
void format_to_stream(CellRef stream_arg, CellRef control_arg, const CellRef* args, int count) {
    Protected stream(stream_arg), control(control_arg);
    PushedArguments pushed(NIL);
    for (int i = 0; i < count; ++i) push_arg(args[i]);
    arg_cursor = pushed.saved_top;
    args_remaining = count;
    FormatRun run;
    run.control = control;
    run.text = string_text_of(control);
    run.stream = stream;
    run.list_start = arg_cursor;
    format_text(run, 0);
}

}  // namespace korva
