/*
 * Turns Lisp objects into text on a stream: print_object and flat_size reset the level and length
 * limits from the printer variables and enter print_item, which dispatches on the type byte and
 * recurses through lists, vectors and structures. All output goes through write_text one character
 * at a time, which is also where a capped measurement stops: flat_size prints to NIL, reads the
 * output counter and, through measure_cap, quits once a bound is reached. print_limits is shared
 * state that print_list and print_vector decrement and restore around each nested level. Symbol
 * names are cased and escaped against the readtable case, the print case and the current package.
 */
#include "reader/printer.h"

#include <cstdio>

#include "core/eval.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/char_classes.h"
#include "reader/number_text.h"
#include "reader/number_token.h"
#include "reader/outside.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"

namespace korva {

// Both limits start at 32767, the value limit_from treats as no limit, until reset_print_limits
// reads the printer variables.
PrintLimits print_limits{32767, 32767};

std::string address_text(std::string_view label, CellRef x) {
    char address[16];
    // The cell reference in hex, giving text such as "#<Closure-FOO: #1a2f>".
    std::snprintf(address, sizeof address, "%lx", static_cast<unsigned long>(x));
    return "#<" + std::string(label) + ": #" + address + ">";
}

namespace {

constexpr int Unlimited = 32767;

// A measurement that only needs to know whether the flat size reaches a
// bound stops printing to NIL there; 0 means no bound.
int measure_cap = 0;

// Sets measure_cap for its lifetime and puts the previous value back when the scope ends, so a
// nested measurement leaves the outer cap as it was.
class MeasureCap {
public:
    explicit MeasureCap(int cap) : saved_(measure_cap) { measure_cap = cap; }
    ~MeasureCap() { measure_cap = saved_; }
    MeasureCap(const MeasureCap&) = delete;
    MeasureCap& operator=(const MeasureCap&) = delete;

private:
    int saved_;
};

// Applies only to output sent to NIL, where flat_size prints; a string or file stream is never
// cut.
bool measure_done(CellRef stream) { return stream == NIL && measure_cap > 0 && outside::output_count() >= measure_cap; }

int limit_from(CellRef symbol) {
    CellRef v = rsym::value_of(symbol);
    // Only a FIXNUM from 0 to 32767 is taken; NIL, negative numbers and any other value mean no
    // limit.
    if (type_byte(v) == Fixnum && fixnum_value(v) >= 0 && fixnum_value(v) <= Unlimited) return fixnum_value(v);
    return Unlimited;
}

std::string text_of(CellRef string) { return std::string(string_text(string), string_length(string)); }

// A user format: a string shorter than 100 characters, else the default.
std::string user_format(CellRef symbol) {
    CellRef v = rsym::value_of(symbol);
    // Any other value gives an empty format, which converts nothing, so format_is_safe refuses it
    // and the formatter falls back to its default.
    if (type_byte(v) == String && string_length(v) < 100) return text_of(v);
    return "";
}


void print_char_escaped(CellRef stream, int code) {
    std::string out = "#\\";
    // For example, code 1 prints as "#\C-A", since 1 + 64 is 'A'; codes from 128 to 254 are
    // written as they are.
    if (code == 10) out += "Newline";
    else if (code == 32) out += "Space";
    else if (code == 127) out += "Rubout";
    else if (code == 255) out += "M-Rubout";
    else if (code < 32) {
        out += "C-";
        out += static_cast<char>(code + 64);
    } else {
        out += static_cast<char>(code);
    }
    write_text(stream, out);
}

std::string string_escaped(const std::string& s) {
    std::string out = "\"";
    for (unsigned char b : s) {
        // (b & 127) == 127 catches both 127 and 255; 7 becomes "\007" and 255 becomes "\377".
        if (b < 32 || b == '"' || b == '\\' || (b & 127) == 127) {
            out += '\\';
            if (b == 9) out += 't';
            else if (b == 10) out += 'n';
            else if (b == 12) out += 'f';
            else if (b == 13) out += 'r';
            else if (b == '"' || b == '\\') out += static_cast<char>(b);
            else {
                char octal[8];
                std::snprintf(octal, sizeof octal, "%03o", b);
                out += octal;
            }
        } else {
            out += static_cast<char>(b);
        }
    }
    return out + "\"";
}

// A package whose slot 5 is NIL counts as dead; for a live one the car of slot 5 is its name.
bool is_live_package(CellRef p) { return type_byte(p) == Package && slot(p, 5) != NIL; }

std::string bar_quoted(std::string_view name) {
    std::string out = "|";
    for (char c : name) {
        // Backslash and bar are escaped inside the bars: "a|b" becomes "|a\|b|".
        if (c == '\\' || c == '|') out += '\\';
        out += c;
    }
    return out + "|";
}

// Whether the reader, under :INVERT, would flip every letter of this printed
// token once more: it has unescaped letters of both cases.
bool inverted_as_a_whole(std::string_view printed) {
    if (rsym::value_of(rsym::readtable_case) != rsym::invert) return false;
    bool lower = false, upper = false, in_bars = false;
    for (size_t i = 0; i < printed.size(); ++i) {
        unsigned char c = printed[i];
        if (c == '\\') {
            // The escaped character is skipped without its case being counted.
            ++i;
        } else if (c == '|') {
            in_bars = !in_bars;
        } else if (!in_bars) {
            lower |= is_lower_with_partner(c);
            upper |= is_upper_letter(c);
        }
    }
    return lower && upper;
}

void print_symbol(CellRef stream, CellRef x, bool escape) {
    std::string name = text_of(slot(x, 3));
    CellRef current = rsym::value_of(rsym::package);
    // When the current package is dead, names print with no prefix at all.
    if (is_live_package(current)) {
        CellRef home = slot(x, 4);
        // Keywords always get a single ":" before the name.
        if (home != NIL && home == outside::keyword_package()) {
            write_text(stream, ":");
        } else {
            CellRef found = NIL;
            int code = outside::find_symbol(name, current, &found);
            // A prefix is needed when the name is not found in the current package or finds
            // another symbol there.
            if (code == 0 || found != x) {
                if (home != NIL) {
                    CellRef home_found = NIL;
                    // A dead home package shows as "NIL"; the choice between ":" and "::" still
                    // comes from looking the name up in it.
                    std::string home_name = is_live_package(home) ? text_of(car(slot(home, 5))) : "NIL";
                    // Code 2 is external, and only then is the single colon used.
                    bool external = outside::find_symbol(name, home, &home_found) == 2;
                    std::string prefix = symbol_name_text(home_name, escape);
                    std::string shown = symbol_name_text(name, escape);
                    // :INVERT flips a mixed-case token as a whole, and the
                    // two parts were cased each on its own: quoted, both
                    // read back as they are.
                    if (escape && inverted_as_a_whole(prefix + shown)) {
                        prefix = bar_quoted(home_name);
                        shown = bar_quoted(name);
                    }
                    write_text(stream, prefix + (external ? ":" : "::") + shown);
                    return;
                } else if (escape) {
                    // A symbol with no home prints as "#:NAME" only when escaping; otherwise just
                    // the name follows.
                    write_text(stream, "#:");
                }
            }
        }
    }
    print_symbol_name(stream, name, escape);
}

void print_list(CellRef stream, CellRef list, bool escape) {
    // Lowers the shared depth for the elements; level keeps the value on entry and is put back on
    // every path out.
    int level = print_limits.remaining_level--;
    if (level <= 0) {
        print_limits.remaining_level = level;
        write_text(stream, "#");
        return;
    }
    write_text(stream, "(");
    Protected rest(list);
    // The check comes before each element, so with a length limit of 2, (A B C) prints as "(A B
    // ... )".
    for (int count = print_limits.length_limit;; --count) {
        if (count <= 0) {
            write_text(stream, "... ");
            break;
        }
        print_item(stream, car(rest), escape);
        // Stops early once a capped measurement has counted enough.
        if (measure_done(stream)) break;
        rest = cdr(rest);
        if (consp(rest)) {
            write_text(stream, " ");
        } else {
            if (rest.value != NIL) {
                write_text(stream, " . ");
                print_item(stream, rest, escape);
            }
            break;
        }
    }
    write_text(stream, ")");
    print_limits.remaining_level = level;
}

void print_vector(CellRef stream, CellRef vector, bool escape) {
    int level = print_limits.remaining_level--;
    if (level <= 0) {
        print_limits.remaining_level = level;
        write_text(stream, "#");
        return;
    }
    write_text(stream, "#(");
    int n = slot_count(vector);
    for (int i = 0; i < n; ++i) {
        // Same limit as for lists: #(1 2 3) under length 2 prints as "#(1 2 ... )".
        if (i >= print_limits.length_limit) {
            write_text(stream, "... ");
            break;
        }
        print_item(stream, slot(vector, i), escape);
        if (measure_done(stream)) break;
        if (i + 1 < n) write_text(stream, " ");
    }
    write_text(stream, ")");
    print_limits.remaining_level = level;
}

void print_file_stream(CellRef stream, CellRef x) {
    // The slot is read as a signed 16-bit field, where -1 marks a closed stream.
    int slot_index = static_cast<int16_t>(load_u16(x, payload::FileSlot));
    if (slot_index == -1) {
        write_text(stream, "#<Closed-Stream>");
        return;
    }
    int flags = payload_of(x)[payload::StreamFlags];
    // Bit 4 means readable and bit 8 writable; both or neither print as IO-Stream. The slot is
    // shown 1-based, so slot 0 appears as "1".
    bool readable = flags & 4, writable = flags & 8;
    const char* kind = readable && !writable ? "Input-Stream" : (writable && !readable ? "Output-Stream" : "IO-Stream");
    std::string text = std::string("#<") + kind + " " + std::to_string(slot_index + 1) + ":\"" +
                       outside::file_slot_name(slot_index) + "\">";
    write_text(stream, text);
}

void print_subr(CellRef stream, CellRef x) {
    const char* kind = type_byte(x) == Subr ? "Subr" : "FSubr";
    const char* name = outside::primitive_name(load_u16(x, payload::SubrIndex));
    // Without a table name the label is just "Subr" or "FSubr".
    std::string label = name ? std::string(kind) + "-" + name : kind;
    write_text(stream, address_text(label.c_str(), x));
}

void print_closure(CellRef stream, CellRef x) {
    CellRef name = slot(x, 0);
    std::string label = "Closure";
    // Only a symbol in slot 0 adds a name; any other value there is ignored.
    if (name != NIL && symbolp(name)) {
        label += '-';
        label += text_of(slot(name, 3));
    }
    write_text(stream, address_text(label.c_str(), x));
}

void print_complex(CellRef stream, CellRef x) {
    std::string out = "#C(";
    for (int i = 0; i < 2; ++i) {
        CellRef part = slot(x, i);
        // Parts 1 and 2 give "#C(1 2)"; non-FIXNUM parts go through number_text.
        out += type_byte(part) == Fixnum ? format_integer(user_format(rsym::integer_format), fixnum_value(part))
                                         : number_text(part);
        out += i == 0 ? " " : ")";
    }
    write_text(stream, out);
}

void print_package(CellRef stream, CellRef x) {
    // A dead package has no name to show, so it prints by address.
    if (slot(x, 5) == NIL) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "#<Package ???: #%lx>", static_cast<unsigned long>(x));
        write_text(stream, buffer);
        return;
    }
    write_text(stream, "#<Package " + text_of(car(slot(x, 5))) + ">");
}

}  // namespace

std::string number_text(CellRef x) {
    switch (type_byte(x)) {
        case Fixnum: return format_integer(user_format(rsym::integer_format), fixnum_value(x));
        case Ratio: return format_ratio(user_format(rsym::ratio_format), ratio_numerator(x), ratio_denominator(x));
        // Every type other than Fixnum and Ratio is read as a FLONUM.
        default: return format_double(user_format(rsym::float_format), flonum_value(x));
    }
}

void write_text(CellRef stream, std::string_view text) {
    // A collection during the writes may print its own message and reset
    // the limits of the print in progress.
    PrintLimits saved = print_limits;
    // The stream stays protected across all the writes.
    ProtectGuard g(stream);
    for (char c : text) {
        // Checked before each character, so a capped measurement can stop in the middle of a text.
        if (measure_done(stream)) break;
        outside::put_char(stream, static_cast<unsigned char>(c));
    }
    print_limits = saved;
}

void terpri(CellRef stream) { outside::put_char(stream, '\n'); }

int stream_column(CellRef stream) {
    // Output to NIL has no column.
    if (stream == NIL) return 0;
    if (type_byte(stream) == UnnamedStream) return outside::queue_column(stream);
    if (type_byte(stream) == FileStream) {
        int slot_index = static_cast<int16_t>(load_u16(stream, payload::FileSlot));
        // Slot 2 takes the console's own column.
        if (slot_index == 2) return outside::console_column();
        // Other file streams report their stored column only when flag bit 2 is set; otherwise the
        // column counts as 0.
        if (payload_of(stream)[payload::StreamFlags] & 2) return load_u16(stream, payload::Column);
    }
    return 0;
}

bool fresh_line(CellRef stream) {
    // A stream whose column is unknown reports 0, so it never gets a fresh-line newline.
    if (stream_column(stream) == 0) return false;
    terpri(stream);
    return true;
}

std::string symbol_name_text(std::string_view name, bool escape) {
    enum Mode { U, D, P, I };
    CellRef rc = rsym::value_of(rsym::readtable_case);
    // Maps :DOWNCASE to D, :PRESERVE to P and :INVERT to I; any other readtable case, upcase
    // included, behaves as U.
    Mode mode = rc == rsym::downcase ? D : rc == rsym::preserve ? P : rc == rsym::invert ? I : U;
    std::string out;
    // Before the reader's symbols exist (early start-up messages) names print plainly.
    if (escape && rsym::readtable != NIL) {
        bool bars = false;
        for (unsigned char c : name) {
            CellRef entry = readtable_entry(c);
            bool constituent = entry == rsym::constituent || (consp(entry) && car(entry) == rsym::nmacro);
            // The whole name is bar-quoted when the reader would change a letter's case (lowercase
            // under U, uppercase under D) or when a character is neither a constituent nor a
            // non-terminating macro: under U, "foo" prints as "|foo|".
            if ((mode == U && is_lower_with_partner(c)) || (mode == D && is_upper_letter(c)) || !constituent) {
                bars = true;
                break;
            }
        }
        if (bars) return bar_quoted(name);
        // A name starting with "#" or reading as a number gets a leading backslash, so the symbol
        // named "12" prints as "\12".
        if ((!name.empty() && name[0] == '#') || parse_number_token(name)) out += '\\';
    }
    CellRef pc = rsym::value_of(rsym::print_case);
    bool downcase_output = pc == rsym::downcase;
    bool capitalize = (mode == U || mode == D) && pc == rsym::capitalize;
    if (mode == I) {
        bool lower = false, upper = false;
        for (unsigned char c : name) {
            lower |= is_lower_with_partner(c);
            upper |= is_upper_letter(c);
        }
        if (lower && upper) mode = P;
    }
    // fold_upper lowers uppercase letters and fold_lower raises lowercase ones.
    bool fold_upper = mode == I || (mode == U && (downcase_output || capitalize));
    bool fold_lower = mode == I || (mode == D && !downcase_output);
    bool word_start = true;
    for (unsigned char c : name) {
        // Colon, backslash and bar are escaped one by one.
        if (escape && (c == ':' || c == '\\' || c == '|')) out += '\\';
        int shown = c;
        if (!capitalize) {
            if ((is_upper_letter(c) && fold_upper) || (is_lower_with_partner(c) && fold_lower)) shown = case_partner(c);
        } else if (word_start) {
            if (is_lower_with_partner(c) && fold_lower) shown = case_partner(c);
        } else if (is_upper_letter(c) && fold_upper) {
            shown = case_partner(c);
        }
        out += static_cast<char>(shown);
        word_start = !is_letter(c);
    }
    return out;
}

void print_symbol_name(CellRef stream, std::string_view name, bool escape) {
    write_text(stream, symbol_name_text(name, escape));
}

void print_item(CellRef stream, CellRef x_arg, bool escape) {
    // Checked before any recursion, since lists, vectors and structures all come back through
    // here.
    check_native_stack();
    // A structure circular through cars and cdrs prints for ever; printing
    // to NIL or a string never meets the console's break check.
    tick_break_countdown();
    // A capped measurement that is already full prints nothing more.
    if (measure_done(stream)) return;
    // Both the object and the stream stay protected while the parts are printed.
    Protected x(x_arg);
    ProtectGuard g(stream);
    switch (type_byte(x)) {
        case Free: write_text(stream, address_text("Free", x)); break;
        case Subr:
        case FSubr: print_subr(stream, x); break;
        case Cons: print_list(stream, x, escape); break;
        case Fixnum:
        case Flonum:
        case Ratio: write_text(stream, number_text(x)); break;
        case String: write_text(stream, escape ? string_escaped(text_of(x)) : text_of(x)); break;
        case FileStream: print_file_stream(stream, x); break;
        case Character:
            if (escape)
                print_char_escaped(stream, character_code(x));
            else
                write_text(stream, std::string(1, static_cast<char>(character_code(x))));
            break;
        case UnnamedStream: write_text(stream, address_text("Unnamed-Stream", x)); break;
        case Symbol:
            // The unbound marker carries the Symbol type byte but prints as "#<Unbound>".
            if (x.value == UnboundMarker)
                write_text(stream, "#<Unbound>");
            else
                print_symbol(stream, x, escape);
            break;
        case Object: outside::print_object_via_message(stream, x); break;
        case Array: print_vector(stream, x, escape); break;
        case Closure: print_closure(stream, x); break;
        case Struct:
            // The NIL check keeps a structure whose slot 0 is NIL from printing as a hash table
            // while rsym::hash_table is NIL.
            if (slot(x, 0) == rsym::hash_table && rsym::hash_table != NIL)
                write_text(stream, address_text("Hash-table", x));
            else
                outside::print_structure(stream, x, print_limits.remaining_level, escape);
            break;
        case Complex: print_complex(stream, x); break;
        case Package: print_package(stream, x); break;
        default: write_text(stream, address_text("Unknown", x)); break;
    }
}

std::string print_to_string(CellRef object, bool escape) {
    Protected keep(object);
    // A fresh string stream, so the text taken out is exactly what this print wrote.
    Protected stream(new_unnamed_stream());
    print_object(stream, object, escape);
    return outside::take_queue_text(stream);
}

void reset_print_limits() {
    print_limits.remaining_level = limit_from(rsym::print_level);
    print_limits.length_limit = limit_from(rsym::print_length);
}

void print_object(CellRef stream, CellRef object, bool escape) {
    // A print started while a measurement runs (a :PRIN1 method, a
    // structure's slots) is measured in full.
    MeasureCap uncapped(0);
    // The limits come fresh from the printer variables on each call.
    reset_print_limits();
    print_item(stream, object, escape);
}

long flat_size(CellRef object, bool escape, int cap) {
    // The count is cleared before printing to NIL, so the value read back is what this print
    // counted, or the cap once that was reached.
    outside::reset_output_count();
    // A cap of 0 measures in full; the pretty printer passes 40 and only needs to know whether the
    // size reaches it.
    MeasureCap capped(cap);
    reset_print_limits();
    print_item(NIL, object, escape);
    return outside::output_count();
}

}  // namespace korva
