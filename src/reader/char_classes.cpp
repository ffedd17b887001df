/*
 * Builds two 256-entry tables at compile time: case flags for each code and each code's case
 * partner. ASCII letters get UpperCaseBit (4) or LowerCaseBit plus HasUpperPartner (3) and flip by
 * 32; the HighLetters rows then override both tables, and every other code has no flags and is its
 * own partner.
 */
#include "reader/char_classes.h"

#include <array>

namespace korva {

namespace {

struct LetterRow {
    int code;
    uint8_t flags;
    int partner;  // -1: none
};

// The accented letters above 127 that code page 437 gives a case.
constexpr LetterRow HighLetters[] = {
    {128, 4, 135}, {129, 3, 154}, {130, 3, 144}, {131, 1, -1},  {132, 3, 142}, {133, 1, -1},
    {134, 3, 143}, {135, 3, 128}, {136, 1, -1},  {137, 1, -1},  {138, 1, -1},  {139, 1, -1},
    {140, 1, -1},  {141, 1, -1},  {142, 4, 132}, {143, 4, 134}, {144, 4, 130}, {145, 3, 146},
    {146, 4, 145}, {147, 1, -1},  {148, 3, 153}, {149, 1, -1},  {150, 1, -1},  {151, 1, -1},
    {152, 1, -1},  {153, 4, 148}, {154, 4, 129}, {160, 1, -1},  {161, 1, -1},  {162, 1, -1},
    {163, 1, -1},  {164, 3, 165}, {165, 4, 164},
};

constexpr std::array<uint8_t, 256> build_classes() {
    std::array<uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = 4;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = 3;
    for (const auto& row : HighLetters) t[row.code] = row.flags;
    return t;
}

constexpr std::array<uint8_t, 256> build_flips() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c + 32);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<uint8_t>(c - 32);
    // A row with partner -1 keeps its identity entry: {131, 1, -1} is lower case without a
    // partner, so upcase_code(131) returns 131.
    for (const auto& row : HighLetters)
        if (row.partner >= 0) t[row.code] = static_cast<uint8_t>(row.partner);
    return t;
}

}  // namespace

const std::array<uint8_t, 256> CharClassTable = build_classes();
const std::array<uint8_t, 256> CaseFlipTable = build_flips();

}  // namespace korva
