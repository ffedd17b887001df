/*
 * Builds every kind of value cell. Any allocation may run a collection, which leaves cells in
 * place but may move vector blocks, so each CellRef held across an allocation is protected by
 * ProtectGuard or Protected. Numbers come out normalised: ratios are reduced or turned into
 * integers or flonums, and integer complexes with a zero imaginary part become integers. Small
 * integers and characters come from the shared tables. A vector-like value is a cell plus a block
 * in vector space that new_vector_cell allocates.
 */
#include "heap/constructors.h"

#include <string>

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/vector_space.h"

namespace korva {

CellRef make_cons_slowly(CellRef head, CellRef tail) {
    ProtectGuard guard(head, tail);
    CellRef c = new_cell(Cons);
    set_car(c, head);
    set_cdr(c, tail);
    return c;
}

CellRef make_boxed_integer(int32_t n) {
    CellRef c = new_cell(Fixnum);
    store_half(c, 0, static_cast<uint32_t>(n));
    return c;
}

CellRef make_flonum(double x) {
    CellRef c = new_cell(Flonum);
    set_flonum_value(c, x);
    return c;
}

// Example: make_ratio(4, -6) moves the sign up to get -4/6, the Euclid loop finds 2, and the
// result is the ratio -2/3; make_ratio(6, 3) reduces to 2/1 and returns the integer 2.
CellRef make_ratio(int32_t numerator, int32_t denominator) {
    if (numerator == 0) return make_integer(0);
    // 64-bit working values: negating -2^31 must not overflow.
    int64_t num = numerator, den = denominator;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    int64_t a = num < 0 ? -num : num, b = den;
    while (b != 0) {
        int64_t r = a % b;
        a = b;
        b = r;
    }
    if (a != 1) {
        num /= a;
        den /= a;
    }
    if (den == 1 && num >= INT32_MIN && num <= INT32_MAX) return make_integer(static_cast<int32_t>(num));
    // Out of 32-bit range after reduction: make_ratio(INT32_MIN, -1) gives 2^31/1 and
    // make_ratio(1, INT32_MIN) gives -1/2^31, and both become flonums.
    if (den == 1 || num < INT32_MIN || num > INT32_MAX || den > INT32_MAX)
        return make_flonum(static_cast<double>(num) / static_cast<double>(den));
    CellRef c = new_cell(Ratio);
    store_u32(c, payload::Numerator, static_cast<uint32_t>(static_cast<int32_t>(num)));
    store_u32(c, payload::Denominator, static_cast<uint32_t>(static_cast<int32_t>(den)));
    return c;
}

namespace {

CellRef make_complex(CellRef re, CellRef im) {
    ProtectGuard guard(re, im);
    CellRef c = new_vector_cell(Complex, 2);
    set_slot(c, 0, re);
    set_slot(c, 1, im);
    return c;
}

double real_as_double(CellRef r) {
    switch (type_byte(r)) {
        case Fixnum: return fixnum_value(r);
        case Flonum: return flonum_value(r);
        case Ratio: return static_cast<double>(ratio_numerator(r)) / ratio_denominator(r);
        default: error_with_arg("not a number", r);
    }
}

}  // namespace

CellRef make_integer_complex(int32_t re, int32_t im) {
    // Unlike make_float_complex, a zero imaginary part yields a plain integer; the real part is
    // protected while the imaginary one may need a boxed cell.
    if (im == 0) return make_integer(re);
    Protected real(make_integer(re));
    return make_complex(real, make_integer(im));
}

CellRef make_float_complex(double re, double im) {
    Protected real(make_flonum(re));
    return make_complex(real, make_flonum(im));
}

CellRef make_complex_from_reals(CellRef a, CellRef b) {
    // Two fixnums keep exact parts; any other mix, such as 1 and the ratio 1/2, becomes the float
    // complex 1.0 + 0.5i.
    if (type_byte(a) == Fixnum && type_byte(b) == Fixnum) return make_integer_complex(fixnum_value(a), fixnum_value(b));
    return make_float_complex(real_as_double(a), real_as_double(b));
}

CellRef make_character(int code) {
    // Codes 0 to 255 come from the shared character table, so no cell is allocated.
    if (code < 0 || code > 255) error_with_arg("character code out of range", make_integer(code));
    return shared_character(code);
}

CellRef new_vector_cell(CellType type, int n) {
    if (n < 0 || n + 1 > MaxSlots + 1) error_no_arg("array too large");
    Protected result(new_cell(type));
    store_u16(result, payload::Count, static_cast<uint16_t>(n));
    // The ref stays 0 until the block exists, so a collection during allocate_vector_block marks
    // the cell without reading slots.
    set_vector_ref(result, 0);
    allocate_vector_block(result, n, type != String);
    // A string's last word holds its terminator whatever the caller writes.
    if (type == String && n > 0) slots_of(result)[n - 1] = 0;
    return result;
}

CellRef new_string(int length) {
    if (length < 0 || length > 65535) error_no_arg("array too large");
    // (length + 4) / 4 words hold the text and its terminator: 3 characters fit in 1 word, and 4
    // need 2. Count is then overwritten with the length in characters.
    CellRef s = new_vector_cell(String, (length + 4) / 4);
    store_u16(s, payload::Count, static_cast<uint16_t>(length));
    return s;
}

CellRef make_string_from_text(std::string_view text) {
    std::string copy(text);  // the text may lie in a block that the allocation moves
    CellRef s = new_string(static_cast<int>(copy.size()));
    std::memcpy(string_text(s), copy.data(), copy.size());
    string_text(s)[copy.size()] = '\0';
    return s;
}

CellRef new_symbol(std::string_view name) {
    Protected print_name(make_string_from_text(name));
    // The print name is already protected while this allocation runs; slots 0 and 1 start as
    // UnboundMarker and slot 3 holds the name.
    CellRef sym = new_vector_cell(Symbol, 5);
    set_slot(sym, 0, UnboundMarker);
    set_slot(sym, 1, UnboundMarker);
    set_slot(sym, 3, print_name);
    return sym;
}

CellRef new_subr(int kind, int index) {
    // The low five bits of kind give the cell type, and bit 32 sets the passes-values flag; the
    // index is stored twice, as 32 and as 16 bits.
    CellRef c = new_cell(static_cast<CellType>(kind & 31));
    store_u32(c, payload::SubrHandler, static_cast<uint32_t>(index));
    store_u16(c, payload::SubrIndex, static_cast<uint16_t>(index));
    payload_of(c)[payload::SubrPassesValues] = (kind & 32) ? 1 : 0;
    return c;
}

CellRef new_file_stream(int file_slot, int flags) {
    CellRef c = new_cell(FileStream);
    // Stored as signed 16 bits, so a slot of -1 reads back as -1 in the collector and the
    // verifier.
    store_u16(c, payload::FileSlot, static_cast<uint16_t>(static_cast<int16_t>(file_slot)));
    payload_of(c)[payload::SavedChar] = 0;
    payload_of(c)[payload::StreamFlags] = static_cast<uint8_t>(flags);
    store_u16(c, payload::Column, 0);
    return c;
}

CellRef new_unnamed_stream() { return new_cell(UnnamedStream); }

CellRef new_object(CellRef class_ref, int n) {
    ProtectGuard guard(class_ref);
    CellRef c = new_vector_cell(Object, n + 1);
    // Slot 0 holds the class, followed by n further slots; new_struct lays out its type the same
    // way.
    set_slot(c, 0, class_ref);
    return c;
}

CellRef new_struct(CellRef type, int n) {
    ProtectGuard guard(type);
    CellRef c = new_vector_cell(Struct, n + 1);
    set_slot(c, 0, type);
    return c;
}

CellRef new_array(int n) { return new_vector_cell(Array, n); }

CellRef new_closure(CellRef name, CellRef kind, CellRef lexical_env, CellRef function_env) {
    ProtectGuard guard(name, kind, lexical_env, function_env);
    CellRef c = new_vector_cell(Closure, ClosureSlots);
    set_slot(c, 0, name);
    set_slot(c, 1, kind);
    set_slot(c, 8, lexical_env);
    set_slot(c, 9, function_env);
    return c;
}

CellRef new_package() {
    Protected package(new_vector_cell(Package, PackageSlots));
    CellRef internal = new_array(PackageBuckets);
    // The internal array is stored in the protected package before the external one is allocated,
    // so it stays reachable.
    set_slot(package, 0, internal);
    CellRef external = new_array(PackageBuckets);
    set_slot(package, 1, external);
    return package;
}

}  // namespace korva
