/*
 * Parses one directive into a FormatDirective: up to MaxFormatParameters comma-separated prefix
 * parameters, any mix of : and @ modifiers, and the directive character in upper case.
 * find_closing calls parse_directive without a source, so V and # parameters are only stepped over
 * and no argument is consumed while it scans for a closer.
 */
#include "streams/format_directive.h"

#include <cstring>

namespace korva {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads one parameter at i and advances past it. Decimal digits are clamped to 256 as they
// accumulate, so no value overflows. 'c gives the code of c, or -1 for a byte above 127 or a quote
// that ends the text. V and # ask the source. given is false when nothing is there.
int parse_parameter(const std::string& t, size_t& i, FormatParameterSource* source, bool& given) {
    given = true;
    if (i < t.size() && is_digit(t[i])) {
        int value = 0;
        while (i < t.size() && is_digit(t[i])) {
            value = value * 10 + (t[i] - '0');
            if (value > 256) value = 256;
            ++i;
        }
        return value;
    }
    if (i < t.size() && t[i] == '\'') {
        if (i + 1 >= t.size()) {
            ++i;
            return -1;
        }
        int code = static_cast<signed char>(t[i + 1]);
        i += 2;
        return code < 0 ? -1 : code;
    }
    if (i < t.size() && (t[i] == 'V' || t[i] == 'v')) {
        ++i;
        return source ? source->next_v_argument() : -1;
    }
    if (i < t.size() && t[i] == '#') {
        ++i;
        return source ? source->remaining_arguments() : -1;
    }
    given = false;
    return -1;
}

}  // namespace

// count ends one past the last parameter or comma, so ~,5A has count 2 with params[0] still -1. A
// seventh parameter is accepted; a comma after it gives TooManyParameters.
DirectiveParse parse_directive(const std::string& t, size_t tilde, FormatParameterSource* source,
                               FormatDirective& d) {
    d = FormatDirective{};
    for (int& p : d.params) p = -1;
    d.start = tilde;
    size_t i = tilde + 1;
    for (int index = 0;; ++index) {
        bool given;
        int value = parse_parameter(t, i, source, given);
        if (given) {
            if (index >= MaxFormatParameters) return DirectiveParse::TooManyParameters;
            d.params[index] = value;
            d.count = index + 1;
        }
        if (i < t.size() && t[i] == ',') {
            if (index + 1 >= MaxFormatParameters) return DirectiveParse::TooManyParameters;
            d.count = index + 2;
            ++i;
            continue;
        }
        break;
    }
    while (i < t.size() && (t[i] == ':' || t[i] == '@')) {
        if (t[i] == ':') d.colon = true;
        else d.at = true;
        ++i;
    }
    if (i >= t.size()) {
        d.end = i;
        return DirectiveParse::EndOfText;
    }
    char c = t[i];
    // Lower-case letters are upper-cased, so ~a and ~A are the same directive.
    d.character = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    d.end = i + 1;
    return DirectiveParse::Ok;
}

// Each tilde is parsed as a whole directive, so ~~ and parameters are stepped over. Any of ( [ {
// opens a level and any of ) ] } closes one, with no matching of kinds; a wanted character is
// checked before the level changes.
ClosingFound find_closing(const std::string& t, size_t from, const char* wanted, bool colon_only) {
    ClosingFound result;
    int depth = 0;
    for (size_t i = from; i < t.size();) {
        if (t[i] != '~') {
            ++i;
            continue;
        }
        FormatDirective d;
        // A tilde at the end or a directive with too many parameters ends the scan with nothing
        // found.
        if (parse_directive(t, i, nullptr, d) != DirectiveParse::Ok) return result;
        char c = d.character;
        if (depth == 0 && c != 0 && std::strchr(wanted, c) && (!colon_only || d.colon)) {
            result.found = true;
            result.directive = d;
            return result;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth < 0) return result;
        }
        i = d.end;
    }
    return result;
}

}  // namespace korva
