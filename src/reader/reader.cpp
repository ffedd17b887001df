/*
 * Reads Lisp objects by dispatching on the readtable entry of each character. read_expression
 * calls read_item until it produces something. read_item skips white space, scans a token with
 * read_token and turns it into a number or symbol with convert_token, or calls the macro function
 * of a cons entry. Case conversion follows *READTABLE-CASE*, symbols are looked up in *PACKAGE* or
 * in the package named before a colon, and feature_present evaluates feature expressions.
 */
#include "reader/reader.h"

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/char_classes.h"
#include "reader/number_token.h"
#include "reader/outside.h"
#include "reader/read_macros.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"

namespace korva {

namespace {

enum class CaseMode { Upcase, Downcase, Preserve, Invert };

// Any value other than :DOWNCASE, :PRESERVE or :INVERT, :CAPITALIZE included, reads as :UPCASE.
CaseMode current_case_mode() {
    CellRef mode = rsym::value_of(rsym::readtable_case);
    if (mode == rsym::downcase) return CaseMode::Downcase;
    if (mode == rsym::preserve) return CaseMode::Preserve;
    if (mode == rsym::invert) return CaseMode::Invert;
    return CaseMode::Upcase;
}

// A non-terminating macro character such as # counts as a constituent once a token has begun, so
// a#b is one token; at the start of an item, read_item sends it to its macro instead.
bool is_constituent_entry(CellRef entry) {
    return entry == rsym::constituent || (consp(entry) && car(entry) == rsym::nmacro);
}

[[noreturn]] void eof_in_expression() { error_no_arg("EOF reached before expression end"); }

void append_char(Token& token, int code) {
    // Characters past TokenLimit are dropped without an error.
    if (token.text.size() < TokenLimit) token.text += static_cast<char>(code);
}

// The whole-token flip of :INVERT applies only to mixed-case tokens.
void invert_mixed_case(Token& token) {
    // read_token has already flipped each letter of an :INVERT token; for a token with both cases
    // this flips back each character the class table marks, so Foo stays Foo while foo becomes
    // FOO.
    for (char& c : token.text) {
        int code = static_cast<unsigned char>(c);
        if (CharClassTable[code] & (HasUpperPartner | UpperCaseBit)) c = static_cast<char>(case_partner(code));
    }
}

int call_read_macro(CellRef stream, int code, CellRef entry, CellRef* object) {
    CellRef result = call_macro_function(cdr(entry), stream, code);
    // A non-cons result, such as the NIL of the comment macro, means nothing was read.
    if (!consp(result)) return 0;
    *object = car(result);
    return 1;
}

CellRef qualified_symbol(const Token& token) {
    const std::string& t = token.text;
    size_t p = static_cast<size_t>(token.colon_position);
    // A trailing colon, as in pkg:, is rejected at once. colon_position holds the first colon
    // only, so later colons stay in the name: a:b:c looks up b:c in package a.
    if (p + 1 >= t.size()) error_no_arg("zero length name after ':'");
    size_t run = 0;
    while (p + run < t.size() && t[p + run] == ':') ++run;
    std::string name = t.substr(p + run);
    // A leading colon names a keyword, with one or two colons alike: :foo and ::foo give the same
    // symbol.
    if (p == 0) {
        if (run > 2) error_no_arg("too many :'s");
        if (name.empty()) error_no_arg("zero length name after ':'");
        return outside::intern_symbol(name, outside::keyword_package());
    }
    std::string package_name = t.substr(0, p);
    CellRef package = outside::find_package_by_name(package_name);
    if (package == NIL) error_with_arg("package not found", make_string_from_text(package_name));
    if (run > 2) error_no_arg("too many :'s");
    if (name.empty()) error_no_arg("zero length name after ':'");
    // Two colons intern the name in the package; one colon needs find_symbol to report the symbol
    // external (code 2).
    if (run == 2) return outside::intern_symbol(name, package);
    CellRef symbol = NIL;
    int code = outside::find_symbol(name, package, &symbol);
    // Every keyword is external, though its table is shared with the internal one.
    bool external = code == 2 || (code == 1 && package == outside::keyword_package());
    if (!external) error_with_arg("external symbol not found", make_string_from_text(name));
    return symbol;
}

}  // namespace

int peek_nonblank(CellRef stream) {
    for (;;) {
        int c = outside::get_char(stream);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
        outside::unget_char(stream, c);
        return c;
    }
}

int read_token(CellRef stream, Token& token) {
    token = Token{};
    CaseMode mode = current_case_mode();
    int lower_count = 0, upper_count = 0;
    int c;
    for (;;) {
        c = outside::get_char(stream);
        if (c < 0) break;
        CellRef entry = readtable_entry(c);
        // Single-escaped characters and those between bars are kept without case conversion, are
        // not counted for :INVERT, and mark the token escaped so it never reads as a number.
        if (entry == rsym::sescape) {
            int next = outside::get_char(stream);
            if (next < 0) eof_in_expression();
            append_char(token, next);
            token.escaped = true;
        } else if (entry == rsym::mescape) {
            token.escaped = true;
            for (;;) {
                int m = outside::get_char(stream);
                if (m < 0) eof_in_expression();
                CellRef inner = readtable_entry(m);
                if (inner == rsym::mescape) break;
                if (inner == rsym::sescape) {
                    m = outside::get_char(stream);
                    if (m < 0) eof_in_expression();
                }
                append_char(token, m);
            }
        } else if (is_constituent_entry(entry)) {
            int out = c;
            if (c == ':') {
                if (token.colon_position < 0 && token.text.size() < TokenLimit)
                    token.colon_position = static_cast<int>(token.text.size());
            } else if (mode == CaseMode::Downcase) {
                out = downcase_code(c);
            } else if (mode == CaseMode::Invert) {
                if (is_lower_with_partner(c)) {
                    ++lower_count;
                    out = case_partner(c);
                } else if (is_upper_letter(c)) {
                    ++upper_count;
                    out = case_partner(c);
                }
            } else if (mode == CaseMode::Upcase) {
                out = upcase_code(c);
            }
            append_char(token, out);
        } else {
            break;
        }
    }
    if (mode == CaseMode::Invert && lower_count > 0 && upper_count > 0) invert_mixed_case(token);
    // A token of empty escapes only, such as ||, has no text and is rejected.
    if (token.text.empty()) error_no_arg("zero length name");
    outside::unget_char(stream, c);
    return c;
}

CellRef convert_token(const Token& token) {
    // Under *READ-SUPPRESS* every token reads as NIL without interning.
    if (rsym::value_of(rsym::read_suppress) != NIL) return NIL;
    if (token.colon_position < 0) {
        CellRef number;
        if (!token.escaped && parse_number_token(token.text, &number)) return number;
        CellRef package = rsym::value_of(rsym::package);
        // When *PACKAGE* is not a Package or its slot 5 is NIL, the token reads as NIL.
        if (type_byte(package) != Package || slot(package, 5) == NIL) return NIL;
        return outside::intern_symbol(token.text, package);
    }
    return qualified_symbol(token);
}

int read_item(CellRef stream, CellRef* object) {
    // Nested lists and macros recurse through here, so the native stack is checked first.
    check_native_stack();
    int c = outside::get_char(stream);
    if (c < 0) return -1;
    CellRef entry = readtable_entry(c);
    if (entry == rsym::white_space) return 0;
    // The first character is put back so read_token sees it, including an opening escape.
    if (entry == rsym::constituent || entry == rsym::sescape || entry == rsym::mescape) {
        outside::unget_char(stream, c);
        Token token;
        read_token(stream, token);
        *object = convert_token(token);
        return 1;
    }
    if (consp(entry)) return call_read_macro(stream, c, entry, object);
    error_with_arg("illegal character", make_character(c));
}

bool read_expression(CellRef stream, CellRef* object) {
    for (;;) {
        // Steps of 0 are passed over, so comments and blanks before an object are skipped.
        int step = read_item(stream, object);
        if (step == 1) return true;
        if (step < 0) return false;
    }
}

bool feature_present(CellRef expression, char sign) {
    bool present;
    if (!consp(expression)) {
        present = false;
        CellRef features = rsym::value_of(rsym::features);
        // An unbound *FEATURES* counts as the empty list.
        if (features == UnboundMarker) features = NIL;
        for (ConsCount walk; consp(features); features = cdr(features)) {
            walk.step();
            if (car(features) == expression) {
                present = true;
                break;
            }
        }
    } else {
        CellRef op = car(expression), args = cdr(expression);
        if (op == rsym::feature_and) {
            present = true;
            for (ConsCount walk; consp(args) && present; args = cdr(args)) {
                walk.step();
                // Subexpressions are always tested with '+', so the sign applies once at the top:
                // #-(or a b) with A present gives false.
                present = feature_present(car(args), '+');
            }
        } else if (op == rsym::feature_or) {
            present = false;
            for (ConsCount walk; consp(args) && !present; args = cdr(args)) {
                walk.step();
                present = feature_present(car(args), '+');
            }
        } else if (op == rsym::feature_not) {
            // (not) with no argument tests NIL.
            present = !feature_present(consp(args) ? car(args) : NIL, '+');
        } else {
            error_with_arg("bad feature", expression);
        }
    }
    return sign == '-' ? !present : present;
}

CellRef lisp_read() {
    // The defaults are the value of *STANDARD-INPUT*, eof-error-p T and eof-value NIL.
    CellRef stream = more_args() ? next_stream_arg(false) : slot(sym::standard_input, 0);
    CellRef eof_error = more_args() ? next_arg() : sym::t;
    CellRef eof_value = more_args() ? next_arg() : NIL;
    if (more_args()) next_arg();
    check_no_more_args();
    // The stream and eof-value stay protected while reading may run a collection.
    ProtectGuard g(stream, eof_value);
    Protected object;
    if (read_expression(stream, &object.value)) return object;
    if (eof_error != NIL) error_no_arg("end of file on read");
    return eof_value;
}

}  // namespace korva
