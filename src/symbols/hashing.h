// The two hash functions: the name hash of the package tables and the object
// hash of HASH and of EQL and EQUAL hash tables. Neither allocates.
#pragma once

#include <cstdint>
#include <string_view>

#include "heap/cell.h"

namespace korva {

// The 16-bit shift-and-xor hash of the bytes up to the end or the first 0,
// each byte taken as signed; 0 <= result < size (size > 0).
int hash_name(std::string_view text, int32_t size);
// The hash of any value by its type; 0 <= result < size (size > 0).
int32_t hash_object(CellRef object, int32_t size);

}  // namespace korva
