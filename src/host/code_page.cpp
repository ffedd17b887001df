/*
 * Translates between the system's 256 character codes and Unicode for the console. Codes 128-255
 * map to glyphs through UpperGlyphs: by index for output, by linear search for input. The UTF-8
 * encode and decode helpers work on any code point and do not use the table. locale_uses_utf8
 * decides from environment values whether the console speaks UTF-8 at all.
 */
#include "host/code_page.h"

#include <cctype>
#include <cstring>

namespace korva {

namespace {

// The glyphs of codes 128-255, sixteen to a line: indexed for output,
// searched for input.
constexpr char32_t UpperGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Takes the codeset between the dot and any '@', lowercased with hyphens dropped:
// "en_US.UTF-8@euro" gives "utf8", which is accepted. A name without a dot is rejected.
bool names_utf8_codeset(const char* locale) {
    const char* dot = std::strchr(locale, '.');
    if (!dot) return false;
    std::string codeset;
    for (const char* p = dot + 1; *p && *p != '@'; ++p) {
        if (*p != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return codeset == "utf8";
}

}  // namespace

// The mask keeps any int inside the table: 200 reads entry 72, and code 5 reads entry 5.
char32_t glyph_of_code(int code) { return UpperGlyphs[(code - 128) & 127]; }

// The first matching entry wins; glyphs of codes below 128 are not searched.
int code_of_glyph(char32_t glyph) {
    for (int i = 0; i < 128; ++i) {
        if (UpperGlyphs[i] == glyph) return 128 + i;
    }
    return -1;
}

// One to four bytes depending on the value: 0x00E9 becomes C3 A9. Nothing is rejected here, not
// even surrogates.
std::string utf8_of(char32_t glyph) {
    std::string bytes;
    auto add = [&](unsigned value) { bytes += static_cast<char>(value); };
    if (glyph < 0x80) {
        add(glyph);
    } else if (glyph < 0x800) {
        add(0xC0 | (glyph >> 6));
        add(0x80 | (glyph & 0x3F));
    } else if (glyph < 0x10000) {
        add(0xE0 | (glyph >> 12));
        add(0x80 | ((glyph >> 6) & 0x3F));
        add(0x80 | (glyph & 0x3F));
    } else {
        add(0xF0 | (glyph >> 18));
        add(0x80 | ((glyph >> 12) & 0x3F));
        add(0x80 | ((glyph >> 6) & 0x3F));
        add(0x80 | (glyph & 0x3F));
    }
    return bytes;
}

int utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 are refused because they could only start overlong two-byte forms; F5 and above,
    // and continuation bytes, also give 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The lead byte must announce exactly `length`. The mask 0x7F >> length keeps 5, 4 or 3 payload
// bits for lengths 2, 3 and 4. Smallest rejects overlong forms: E0 80 80 decodes to 0, below
// 0x800, and returns -1. Surrogates and values above 0x10FFFF are also refused.
long decode_utf8(const unsigned char* bytes, int length) {
    if (length < 1 || utf8_sequence_length(bytes[0]) != length) return -1;
    if (length == 1) return bytes[0];
    long value = bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return -1;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    static const long Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

// The first non-empty value decides even when it is not UTF-8: LC_ALL="C" with a UTF-8 LANG gives
// false.
bool locale_uses_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* value : {lc_all, lc_ctype, lang}) {
        if (value && *value) return names_utf8_codeset(value);
    }
    return false;
}

}  // namespace korva
