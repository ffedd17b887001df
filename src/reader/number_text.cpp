/*
 * Formats numbers under user printf-style formats, but only after scan_conversions has split the
 * format into its directives and format_is_safe has matched them against the argument kinds; a
 * refused format is replaced by a fixed default. apply_format then walks the directives in order,
 * copies the literal text between them and formats each directive with its own argument through
 * convert_integer or convert_double, so snprintf never sees more than one conversion at a time.
 * Every result is held to MessageBufferLimit characters.
 */
#include "reader/number_text.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace korva {

namespace {

// Length modifiers as scanned: h, hh, l, ll, L, and Other for j, z, t and q, which no argument
// kind accepts.
enum class Length { None, Short, Char, Long, LongLong, LongDouble, Other };

struct Conversion {
    // Offsets into the format, end one past the conversion letter; "%5.2f" at the start of a
    // format gives 0 and 5.
    size_t start, end;  // the directive's text, "%" included
    Length length;
    char kind;
};

// Splits a format into its conversions; false on anything unsafe: a "*"
// width or precision, %n, or a conversion we do not know.
bool scan_conversions(const std::string& f, std::vector<Conversion>& out) {
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        size_t start = i++;
        // "%%" converts nothing: the continue steps past its second "%", and append_literal later
        // writes the pair as one "%".
        if (i < f.size() && f[i] == '%') continue;
        while (i < f.size() && std::strchr("-+ #0'", f[i])) ++i;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
        if (i < f.size() && f[i] == '.') {
            ++i;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
        }
        // Flags, width and precision are only skipped; they stay in the directive text that
        // snprintf is given. A "*" is no flag or digit, so it reaches the kind test below and
        // fails it.
        Length length = Length::None;
        if (i < f.size() && f[i] == 'h') {
            length = Length::Short;
            if (++i < f.size() && f[i] == 'h') { length = Length::Char; ++i; }
        } else if (i < f.size() && f[i] == 'l') {
            length = Length::Long;
            if (++i < f.size() && f[i] == 'l') { length = Length::LongLong; ++i; }
        } else if (i < f.size() && f[i] == 'L') {
            length = Length::LongDouble;
            ++i;
        } else if (i < f.size() && std::strchr("jztq", f[i])) {
            length = Length::Other;
            ++i;
        }
        // A format that ends inside a directive, as "abc%5" does, is refused.
        if (i >= f.size()) return false;
        char kind = f[i];
        // strchr also matches the terminating NUL, so a NUL would pass this test; format_is_safe
        // refuses formats holding a NUL before scanning. %n, %s, %c and %p fail here.
        if (!std::strchr("diouxXeEfFgGaA", kind)) return false;
        // For example, "%5.2lf" is stored as {0, 6, Long, 'f'}, which is_double_conversion then
        // refuses.
        out.push_back({start, i + 1, length, kind});
    }
    return true;
}

bool is_integer_conversion(const Conversion& c) {
    // Accepts no length and h, hh, l, ll: "%hhx" passes, "%jd" does not.
    return std::strchr("diouxX", c.kind) && c.length != Length::LongDouble && c.length != Length::Other;
}
bool is_double_conversion(const Conversion& c) {
    // Only no length or L: "%lf" is refused, while "%Lf" passes and is given a long double.
    return std::strchr("eEfFgGaA", c.kind) && (c.length == Length::None || c.length == Length::LongDouble);
}

// Formats one conversion with the argument cast to the type it expects.
std::string convert_integer(const std::string& conversion, Length length, long long value) {
    // snprintf writes at most MessageBufferLimit characters and a NUL, so longer output is cut at
    // 200 characters.
    char buffer[MessageBufferLimit + 1];
    switch (length) {
        case Length::None: std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<int>(value)); break;
        // Short and Char narrow the value before it is promoted back to int, as printf itself
        // would: 300 under "%hhd" prints 44.
        case Length::Short: std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<int>(static_cast<short>(value))); break;
        case Length::Char: std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<int>(static_cast<signed char>(value))); break;
        case Length::Long: std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<long>(value)); break;
        // LongLong is handed the long long unchanged.
        default: std::snprintf(buffer, sizeof buffer, conversion.c_str(), value); break;
    }
    return buffer;
}

std::string convert_double(const std::string& conversion, Length length, double value) {
    char buffer[MessageBufferLimit + 1];
    if (length == Length::LongDouble)
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<long double>(value));
    else
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
    return buffer;
}

// Literal text between conversions, with "%%" written as "%".
void append_literal(std::string& out, const std::string& f, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        out += f[i];
        // Skips the second "%" of a pair, so "100%%" appends "100%".
        if (f[i] == '%' && i + 1 < to && f[i + 1] == '%') ++i;
    }
}

// One value to format, tagged by is_double; only the tagged member is read.
struct Argument {
    bool is_double;
    long long integer;
    double real;
};

// Reads one Argument per conversion, in order; format_integer, format_double and format_ratio pass
// exactly as many as their formats convert.
std::string apply_format(const std::string& f, const std::vector<Conversion>& conversions, const Argument* args) {
    std::string out;
    size_t at = 0;
    for (size_t k = 0; k < conversions.size(); ++k) {
        const Conversion& c = conversions[k];
        append_literal(out, f, at, c.start);
        std::string conversion = f.substr(c.start, c.end - c.start);
        out += args[k].is_double ? convert_double(conversion, c.length, args[k].real)
                                 : convert_integer(conversion, c.length, args[k].integer);
        at = c.end;
        // Once the output reaches the limit the remaining directives are not formatted; the tail
        // appended below then lies past the limit and the resize cuts it off.
        if (out.size() >= MessageBufferLimit) break;
    }
    if (at < f.size()) append_literal(out, f, at, f.size());
    if (out.size() > MessageBufferLimit) out.resize(MessageBufferLimit);
    return out;
}

}  // namespace

bool format_is_safe(const std::string& format, FormatArgs kinds) {
    // Checked first because strchr in scan_conversions would match a NUL against any of its
    // character sets.
    if (format.find('\0') != std::string::npos) return false;
    std::vector<Conversion> conversions;
    if (!scan_conversions(format, conversions)) return false;
    switch (kinds) {
        case FormatArgs::OneInteger: return conversions.size() == 1 && is_integer_conversion(conversions[0]);
        case FormatArgs::OneDouble: return conversions.size() == 1 && is_double_conversion(conversions[0]);
        case FormatArgs::TwoIntegers:
            return conversions.size() == 2 && is_integer_conversion(conversions[0]) &&
                   is_integer_conversion(conversions[1]);
    }
    // Reached only for a FormatArgs value outside the three cases.
    return false;
}

std::string format_integer(const std::string& format, int32_t value) {
    // The scan below cannot fail on either format, the accepted one or "%ld", so its result is not
    // checked.
    const std::string& f = format_is_safe(format, FormatArgs::OneInteger) ? format : std::string("%ld");
    std::vector<Conversion> conversions;
    scan_conversions(f, conversions);
    // The int32_t widens to long long here; convert_integer narrows it again to match the length.
    Argument arg{false, value, 0};
    return apply_format(f, conversions, &arg);
}

std::string format_double(const std::string& format, double value) {
    const std::string& f = format_is_safe(format, FormatArgs::OneDouble) ? format : std::string("%g");
    std::vector<Conversion> conversions;
    scan_conversions(f, conversions);
    Argument arg{true, 0, value};
    return apply_format(f, conversions, &arg);
}

std::string format_ratio(const std::string& format, int32_t numerator, int32_t denominator) {
    // Both integers must be converted, numerator first: "%ld/%ld" with 1 and 3 gives "1/3".
    const std::string& f = format_is_safe(format, FormatArgs::TwoIntegers) ? format : std::string("%ld/%ld");
    std::vector<Conversion> conversions;
    scan_conversions(f, conversions);
    Argument args[2] = {{false, numerator, 0}, {false, denominator, 0}};
    return apply_format(f, conversions, args);
}

}  // namespace korva
