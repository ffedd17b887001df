// LOGAND LOGIOR LOGXOR LOGNOT ASH GCD LCM: integers as bit patterns and divisors.
#include <cmath>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "heap/constructors.h"
#include "numbers/number_builtins.h"
#include "numbers/number_value.h"

namespace korva {

namespace {

enum class Bitwise { And, Or, Xor };

// Folds each argument into acc as a 32-bit pattern, starting from all ones for AND and from zero
// for OR and XOR. With no arguments LOGAND therefore gives -1, and LOGIOR and LOGXOR give 0.
CellRef bitwise(Bitwise op) {
    uint32_t acc = op == Bitwise::And ? 0xFFFFFFFFu : 0u;
    while (more_args()) {
        uint32_t v = static_cast<uint32_t>(fixnum_value(next_fixnum_arg()));
        switch (op) {
            case Bitwise::And: acc &= v; break;
            case Bitwise::Or: acc |= v; break;
            case Bitwise::Xor: acc ^= v; break;
        }
    }
    return make_integer(static_cast<int32_t>(acc));
}

// The magnitude in 32 bits: -2147483648 stays as it is.
int32_t magnitude(int32_t v) { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }

}  // namespace

CellRef lisp_logand() { return bitwise(Bitwise::And); }
CellRef lisp_logior() { return bitwise(Bitwise::Or); }
CellRef lisp_logxor() { return bitwise(Bitwise::Xor); }

CellRef lisp_lognot() {
    CellRef x = next_arg();
    check_no_more_args();
    // ~ flips all 32 bits, so (lognot 5) is -6. A non-integer number is a bad integer operation;
    // anything else is not a number.
    if (type_byte(x) == Fixnum) return make_integer(~fixnum_value(x));
    if (is_number_cell(x)) error_no_arg("bad integer operation");
    error_with_arg("not a number", x);
}

// Counts of 32 or more move every bit out of the word.
CellRef lisp_ash() {
    int32_t value = fixnum_value(next_fixnum_arg());
    int32_t count = fixnum_value(next_fixnum_arg());
    check_no_more_args();
    // The left shift works on the unsigned pattern, so bits moved past bit 31 are dropped: (ash 1
    // 31) is -2147483648.
    if (count >= 0) {
        if (count >= 32) return make_integer(0);
        return make_integer(static_cast<int32_t>(static_cast<uint32_t>(value) << count));
    }
    // Right shifts keep the sign, so (ash -5 -1) is -3, and shifting out every bit leaves -1 or 0.
    if (count <= -32) return make_integer(value < 0 ? -1 : 0);
    return make_integer(value >> -count);
}

// With no arguments the answer is 0, and one argument gives its magnitude. Any zero among two or
// more arguments is refused with "zero argument".
CellRef lisp_gcd() {
    if (!more_args()) return make_integer(0);
    int32_t acc = magnitude(fixnum_value(next_fixnum_arg()));
    while (more_args()) {
        int32_t b = fixnum_value(next_fixnum_arg());
        if (b == 0 || acc == 0) error_no_arg("zero argument");
        acc = integer_gcd(magnitude(b), acc);
    }
    return make_integer(acc);
}

// Folds pairwise as a*b/gcd in doubles, so the product cannot overflow before the range check: 4
// and 6 give 24/2 = 12. A zero anywhere answers 0 and pops the rest unread.
CellRef lisp_lcm() {
    int32_t acc = fixnum_value(next_fixnum_arg());
    while (more_args()) {
        int32_t b = fixnum_value(next_fixnum_arg());
        if (acc == 0 || b == 0) {
            arg_cursor += args_remaining;
            args_remaining = 0;
            return make_integer(0);
        }
        double candidate = static_cast<double>(acc) * b / integer_gcd(acc, b);
        if (std::fabs(candidate) > FixnumLimit) error_no_arg("lcm larger than maximum fixnum");
        acc = static_cast<int32_t>(candidate);
    }
    return make_integer(magnitude(acc));
}

}  // namespace korva
