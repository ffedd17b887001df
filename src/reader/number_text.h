// The text of numbers under the user-settable printf-style formats. A user
// format is used only when it converts exactly the arguments it is given, so
// no format can read a missing argument or write through %n.
#pragma once

#include <cstdint>
#include <string>

namespace korva {

enum class FormatArgs { OneInteger, OneDouble, TwoIntegers };

// True when `format` converts exactly the given argument kinds.
bool format_is_safe(const std::string& format, FormatArgs kinds);

// Formatting is cut at the 200 characters of the shared message buffer.
constexpr size_t MessageBufferLimit = 200;

std::string format_integer(const std::string& format, int32_t value);
std::string format_double(const std::string& format, double value);
std::string format_ratio(const std::string& format, int32_t numerator, int32_t denominator);

}  // namespace korva
