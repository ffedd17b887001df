// Parsing of one FORMAT directive and the scan for a closing directive.
#pragma once

#include <cstddef>
#include <string>

namespace korva {

constexpr int MaxFormatParameters = 7;

struct FormatDirective {
    int params[MaxFormatParameters];
    int count = 0;  // position of the last parameter or comma, plus one
    bool colon = false;
    bool at = false;
    char character = 0;  // upper case; 0 when the text ended
    size_t start = 0;    // the tilde
    size_t end = 0;      // just after the directive character
    int param(int i) const { return i < count ? params[i] : -1; }
};

// Supplies the value of a V parameter and of # (the remaining count).
struct FormatParameterSource {
    virtual int next_v_argument() = 0;
    virtual int remaining_arguments() = 0;
    virtual ~FormatParameterSource() = default;
};

enum class DirectiveParse { Ok, TooManyParameters, EndOfText };

// Parses the directive whose tilde is at `tilde`. Without a source, V and #
// parameters are read as syntax only.
DirectiveParse parse_directive(const std::string& text, size_t tilde, FormatParameterSource* source,
                               FormatDirective& out);

struct ClosingFound {
    bool found = false;
    FormatDirective directive;
};

// The first directive among `wanted` at depth 0 from `from` (optionally only
// one carrying ":"); stops at the end or where the depth would go negative.
ClosingFound find_closing(const std::string& text, size_t from, const char* wanted, bool colon_only = false);

}  // namespace korva
