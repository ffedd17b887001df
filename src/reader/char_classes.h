// Character classes of code page 437 for case conversion in the reader, the
// printer and the character functions.
#pragma once

#include <array>
#include <cstdint>

namespace korva {

constexpr uint8_t LowerCaseBit = 1;     // a lower-case letter
constexpr uint8_t HasUpperPartner = 2;  // a lower-case letter with an upper-case partner
constexpr uint8_t UpperCaseBit = 4;     // an upper-case letter (always has a partner)

extern const std::array<uint8_t, 256> CharClassTable;
extern const std::array<uint8_t, 256> CaseFlipTable;

inline bool is_lower_with_partner(int code) { return (CharClassTable[code & 255] & HasUpperPartner) != 0; }
inline bool is_upper_letter(int code) { return (CharClassTable[code & 255] & UpperCaseBit) != 0; }
inline bool is_letter(int code) { return (CharClassTable[code & 255] & (LowerCaseBit | UpperCaseBit)) != 0; }
inline int case_partner(int code) { return CaseFlipTable[code & 255]; }
inline int upcase_code(int code) { return is_lower_with_partner(code) ? case_partner(code) : code; }
inline int downcase_code(int code) { return is_upper_letter(code) ? case_partner(code) : code; }

}  // namespace korva
