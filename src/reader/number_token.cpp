/*
 * Recognizes decimal number tokens and builds the numbers: scan_number classifies the text as
 * integer, float or ratio without converting anything, and parse_number_token, when given a result
 * place, converts the text with strtoll and strtod. Integers and ratio parts outside the 32-bit
 * range become floats instead of failing.
 */
#include "reader/number_token.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "heap/constructors.h"

namespace korva {

namespace {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Offsets and digit counts from one scan; meaningful only after scan_number returned true.
struct NumberShape {
    size_t integer_start = 0;  // after the sign
    size_t integer_digits = 0;
    size_t fraction_digits = 0;  // plus exponent digits: any makes a float
    bool ratio = false;
    size_t denominator_start = 0;
};

bool scan_number(std::string_view t, NumberShape& s) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    s.integer_start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    s.integer_digits = i - s.integer_start;
    if (i < t.size() && t[i] == '.') {
        ++i;
        size_t from = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        s.fraction_digits = i - from;
    } else if (i < t.size() && t[i] == '/') {
        ++i;
        size_t from = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        // Both sides need digits: "1/2" and "-1/2" are ratios, "/2" and "1/" are not numbers.
        if (s.integer_digits == 0 || i == from) return false;
        s.ratio = true;
        s.denominator_start = from;
    }
    // Decided before the exponent, so "e5" alone has no mantissa and is not a number.
    bool has_mantissa = s.integer_digits > 0 || s.fraction_digits > 0;
    // A ratio takes no exponent, so "1/2e3" stops at the "e" and fails the full-length test below.
    if (!s.ratio && has_mantissa && i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t from = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        s.fraction_digits += i - from;
    }
    // The whole token must be consumed: "12a" fails, while "12." passes with no fraction digits
    // and reads as an integer.
    return i == t.size() && has_mantissa;
}

// 32-bit results stay FIXNUMs; wider decimal integers become FLONUMs, as
// every other integer overflow does.
CellRef integer_from_text(const std::string& text) {
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // For example, "3000000000" exceeds INT32_MAX and comes back as the float 3e9.
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return make_flonum(std::strtod(text.c_str(), nullptr));
    return make_integer(static_cast<int32_t>(v));
}

CellRef ratio_from_text(std::string_view token, const std::string& numerator, const std::string& denominator) {
    // Read with strtod so that any spelling of zero, "0" or "000", is caught.
    double den_value = std::strtod(denominator.c_str(), nullptr);
    if (den_value == 0) error_with_arg("invalid rational number", make_string_from_text(token));
    errno = 0;
    long long num = std::strtoll(numerator.c_str(), nullptr, 10);
    bool num_ok = errno != ERANGE && num >= INT32_MIN && num <= INT32_MAX;
    errno = 0;
    long long den = std::strtoll(denominator.c_str(), nullptr, 10);
    // The denominator holds only digits, so only its upper bound needs checking.
    bool den_ok = errno != ERANGE && den <= INT32_MAX;
    if (num_ok && den_ok) return make_ratio(static_cast<int32_t>(num), static_cast<int32_t>(den));
    // For example, "1/3000000000" fails den_ok and yields 1 divided by 3e9 as a float.
    return make_flonum(std::strtod(numerator.c_str(), nullptr) / den_value);
}

}  // namespace

bool parse_number_token(std::string_view token, CellRef* result) {
    NumberShape shape;
    if (!scan_number(token, shape)) return false;
    // Without a result place only the syntax is checked, as the printer does for symbol names.
    if (!result) return true;
    std::string text(token);
    // The "+" is dropped from the copy only; the original token still goes into the error message.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    if (shape.ratio) {
        size_t slash = text.find('/');
        *result = ratio_from_text(token, text.substr(0, slash), text.substr(slash + 1));
        return true;
    }
    // Removes the final "." of an integer written as "12.", which has no fraction digits.
    if (!text.empty() && text.back() == '.') text.pop_back();
    *result = shape.fraction_digits > 0 ? make_flonum(std::strtod(text.c_str(), nullptr)) : integer_from_text(text);
    return true;
}

}  // namespace korva
