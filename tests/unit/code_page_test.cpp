// The code page's glyphs and the UTF-8 that carries them to a terminal.
#include <gtest/gtest.h>

#include <set>

#include "host/code_page.h"

namespace korva {
namespace {

// For every code from 128 to 255, the glyph must be at least U+00A0 and must map back to its own
// code. A set of 128 distinct glyphs shows that no two codes share one.
TEST(CodePage, EveryUpperCodeHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> glyphs;
    for (int code = 128; code < 256; ++code) {
        char32_t glyph = glyph_of_code(code);
        EXPECT_GE(glyph, 0xA0u) << code;
        EXPECT_EQ(code_of_glyph(glyph), code) << code;
        glyphs.insert(glyph);
    }
    EXPECT_EQ(glyphs.size(), 128u);
}

TEST(CodePage, KnownGlyphs) {
    struct Case {
        int code;
        char32_t glyph;
    } cases[] = {{128, 0x00C7}, {130, 0x00E9}, {144, 0x00C9}, {158, 0x20A7}, {169, 0x2310}, {176, 0x2591},
                 {187, 0x2557}, {201, 0x2554}, {205, 0x2550}, {219, 0x2588}, {224, 0x03B1}, {225, 0x00DF},
                 {230, 0x00B5}, {236, 0x221E}, {249, 0x2219}, {250, 0x00B7}, {254, 0x25A0}, {255, 0x00A0}};
    for (const Case& c : cases) EXPECT_EQ(glyph_of_code(c.code), c.glyph) << c.code;
    // Glyphs outside the table give -1 from code_of_glyph. These include ASCII A, so this
    // direction covers only the upper codes.
    for (char32_t foreign : {U'A', U'\u20AC', U'\u00C0', U'\u03B2', U'\U0001F600'}) EXPECT_EQ(code_of_glyph(foreign), -1);
}

TEST(CodePage, Utf8BothWays) {
    struct Case {
        char32_t glyph;
        std::string bytes;
    } cases[] = {{U'A', "A"}, {0xE9, "\xc3\xa9"}, {0x2554, "\xe2\x95\x94"}, {0x1F600, "\xf0\x9f\x98\x80"}};
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_of(c.glyph), c.bytes);
        auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // The first byte alone gives the length of the sequence, which runs from 1 to 4 bytes in
        // these cases.
        EXPECT_EQ(utf8_sequence_length(bytes[0]), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(decode_utf8(bytes, static_cast<int>(c.bytes.size())), static_cast<long>(c.glyph));
    }
    // Overlong forms, surrogates, broken continuations, a lone continuation.
    for (std::string broken : {"\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xc3\x28", "\xa9", "\xf4\x90\x80\x80"}) {
        auto* bytes = reinterpret_cast<const unsigned char*>(broken.data());
        // On failure only the byte count is printed, because the broken bytes themselves may not
        // display.
        EXPECT_EQ(decode_utf8(bytes, static_cast<int>(broken.size())), -1) << broken.size();
    }
}

TEST(CodePage, TheFirstLocaleVariableSetDecides) {
    struct Case {
        const char *lc_all, *lc_ctype, *lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", true}, {nullptr, nullptr, "C.utf8", true},
        {nullptr, "de_DE.utf-8", "C", true},     {"sr_RS.UTF-8@latin", nullptr, nullptr, true},
        {"", "fr_FR.UTF-8", nullptr, true},      {"C", nullptr, "en_US.UTF-8", false},
        {nullptr, "POSIX", "en_US.UTF-8", false}, {nullptr, nullptr, "en_US.ISO-8859-1", false},
        {nullptr, nullptr, "en_US", false},      {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // LC_ALL, LC_CTYPE and LANG are tried in that order, and the first one that is set and
        // non-empty decides: an empty LC_ALL falls through, and C or POSIX wins over a later UTF-8
        // value. UTF-8 and utf8 are accepted in either case, with or without the hyphen and before
        // an @ modifier. When none of the three is set, the answer is false.
        EXPECT_EQ(locale_uses_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace korva
