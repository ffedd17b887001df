/*
 * Backs PEEK and POKE with a static 64 KiB byte array addressed by offset. Every word access
 * checks the offset first, then copies four bytes in host byte order with memcpy, so unaligned
 * offsets work too.
 */
#include "host/data_area.h"

#include <cstring>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"

namespace korva {

namespace {

unsigned char data_area[DataAreaBytes];

unsigned char* word_at(int32_t address) {
    // The largest accepted offset is 65532, whose word covers bytes 65532-65535; 65533 or a
    // negative offset signals "range error".
    if (address < 0 || address > DataAreaBytes - 4) error_with_arg("range error", make_integer(address));
    return data_area + address;
}

}  // namespace

int32_t peek_word(int32_t address) {
    int32_t value;
    std::memcpy(&value, word_at(address), 4);
    return value;
}

void poke_word(int32_t address, int32_t value) { std::memcpy(word_at(address), &value, 4); }

CellRef lisp_peek() {
    CellRef address = next_fixnum_arg();
    check_no_more_args();
    return make_integer(peek_word(fixnum_value(address)));
}

CellRef lisp_poke() {
    CellRef address = next_fixnum_arg();
    CellRef value = next_fixnum_arg();
    check_no_more_args();
    poke_word(fixnum_value(address), fixnum_value(value));
    return value;
}

CellRef lisp_address_of() {
    CellRef object = next_arg();
    check_no_more_args();
    // The result is the cell reference itself converted to a 32-bit integer, not an offset into
    // the data area.
    return make_integer(static_cast<int32_t>(object));
}

}  // namespace korva
