// The PC code page 437 of the system's characters and the UTF-8 a modern
// terminal speaks. Only the console translates: files and pipes keep the
// bytes as they are.
#pragma once

#include <string>

namespace korva {

// The Unicode glyph shown for a character code 128-255.
char32_t glyph_of_code(int code);
// The character code 128-255 whose glyph this is, or -1 when the code page
// has none.
int code_of_glyph(char32_t glyph);

// The UTF-8 bytes of a code point.
std::string utf8_of(char32_t glyph);
// How many bytes a UTF-8 sequence starting with this byte has (1 for ASCII),
// or 0 when the byte cannot start one.
int utf8_sequence_length(unsigned char lead);
// The code point of a whole sequence, or -1 when it is malformed or overlong.
long decode_utf8(const unsigned char* bytes, int length);

// Whether the locale named by these environment values (LC_ALL, LC_CTYPE,
// LANG; null when unset) uses UTF-8. The first one set decides.
bool locale_uses_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

}  // namespace korva
