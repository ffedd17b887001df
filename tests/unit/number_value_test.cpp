/*
 * Checks the numeric layer. common_kind picks the kind two operands are brought to, and
 * widen_number converts a NumberValue in place. The ratio helpers combine fractions, and
 * number_to_cell turns the result into a heap cell. checked_math, math_pow and finite_or_error
 * turn floating-point failures into errors. Each test builds NumberValue structs directly and
 * checks their kind and fields, or compares the error text captured by error_message_of.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "numbers/math_errors.h"
#include "numbers/number_value.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;

// Adds nothing to HeapTest; the tests below build cells with number_to_cell and the make_*
// constructors.
class NumberValueTest : public testing::HeapTest {};

// A ratio meeting an integer complex gives FloatComplexKind, not a complex with ratio parts, so
// complex parts are only integers or floats.
TEST_F(NumberValueTest, ContagionTableIsSymmetricAndKeepsComplexPartsFree) {
    struct Case {
        NumberKind a, b, expected;
    } cases[] = {
        {IntegerKind, IntegerKind, IntegerKind},          {IntegerKind, FloatKind, FloatKind},
        {IntegerKind, RatioKind, RatioKind},              {RatioKind, FloatKind, FloatKind},
        {RatioKind, IntegerComplexKind, FloatComplexKind}, {IntegerKind, IntegerComplexKind, IntegerComplexKind},
        {FloatKind, IntegerComplexKind, FloatComplexKind}, {FloatComplexKind, IntegerKind, FloatComplexKind},
    };
    // Each pair is checked in both orders, so the table needs only one row for each unordered
    // pair.
    for (const Case& c : cases) {
        // The streamed kinds show which pair failed.
        EXPECT_EQ(common_kind(c.a, c.b), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(common_kind(c.b, c.a), c.expected) << c.b << " " << c.a;
    }
}

TEST_F(NumberValueTest, WideningConvertsOnlyTheListedPairs) {
    // 1/4 goes straight to a complex with float parts: real part 0.25, imaginary part 0.0.
    NumberValue r = ratio_number(1, 4);
    widen_number(r, FloatComplexKind);
    EXPECT_EQ(r.kind, FloatComplexKind);
    EXPECT_EQ(r.float_re, 0.25);
    EXPECT_EQ(r.float_im, 0.0);

    NumberValue f = float_number(2.5);
    widen_number(f, RatioKind);  // no such conversion: unchanged
    EXPECT_EQ(f.kind, FloatKind);

    // An integer becomes the ratio n/1, so 7 gives numerator 7 and denominator 1.
    NumberValue i = integer_number(7);
    widen_number(i, RatioKind);
    EXPECT_EQ(i.kind, RatioKind);
    EXPECT_EQ(i.numerator, 7);
    EXPECT_EQ(i.denominator, 1);
}

TEST_F(NumberValueTest, RatioOperationsReduceAndFallOverToFloats) {
    NumberValue a = ratio_number(1, 3);
    ratio_add(a, 1, 6);  // unreduced 3/6 until the constructor
    // number_to_cell reduces 3/6 by the gcd 3, giving the Ratio cell 1/2.
    CellRef half = number_to_cell(a);
    ASSERT_EQ(type_byte(half), Ratio);
    EXPECT_EQ(ratio_numerator(half), 1);
    EXPECT_EQ(ratio_denominator(half), 2);

    NumberValue product = ratio_number(2, 3);
    // 2/3 times 3/2 is 6/6, which reduces to the integer 1, so its cell equals the one made from
    // integer_number(1).
    ratio_multiply(product, 3, 2);
    EXPECT_EQ(number_to_cell(product), number_to_cell(integer_number(1)));

    // The exact sum of 1/2147483647 and 1/2147483646 needs the product of the two coprime
    // denominators, far past 2147483647, so the result falls over to a float.
    NumberValue big = ratio_number(1, 2147483647);
    ratio_add(big, 1, 2147483646);
    EXPECT_EQ(big.kind, FloatKind);
    EXPECT_DOUBLE_EQ(big.flo, 1.0 / 2147483647 + 1.0 / 2147483646);

    // 0/1 times 5/7 has numerator 0 and comes back as the integer 0, not as a ratio.
    NumberValue zero = ratio_number(0, 1);
    ratio_multiply(zero, 5, 7);
    EXPECT_EQ(zero.kind, IntegerKind);
    EXPECT_EQ(zero.integer, 0);
}

// The result keeps a sign: gcd(-1, INT32_MIN) is -1 even though INT32_MIN has no positive 32-bit
// counterpart. A zero second argument returns the first.
TEST_F(NumberValueTest, IntegerGcdFollowsTheSignsAndNeverTraps) {
    EXPECT_EQ(integer_gcd(4, 6), 2);
    EXPECT_EQ(integer_gcd(-1, INT32_MIN), -1);
    EXPECT_EQ(integer_gcd(7, 0), 7);
}

TEST_F(NumberValueTest, MathErrorsNameTheirKind) {
    // sqrt(4) raises no flag, so its value 2 passes through unchanged.
    EXPECT_EQ(checked_math([](double x) { return std::sqrt(x); }, 4.0), 2.0);
    // The message gives the error kind and then the argument: sqrt(-1) is a domain error on -1.
    EXPECT_EQ(error_message_of([] { checked_math([](double x) { return std::sqrt(x); }, -1.0); }), "error: domain - -1");
    EXPECT_EQ(error_message_of([] { checked_math([](double x) { return std::exp(x); }, 1000.0); }),
              "error: overflow - 1000");
    // Underflow is not an error: the library's result stands.
    EXPECT_EQ(checked_math([](double x) { return std::exp(x); }, -1000.0), 0.0);
    // A pole raises the divide-by-zero flag: a singularity.
    EXPECT_EQ(error_message_of([] { checked_math([](double x) { return std::log(x); }, 0.0); }), "error: ???? - 0");
    // pow(0, -1) is a pole, reported the same way as log(0).
    EXPECT_EQ(error_message_of([] { math_pow(0.0, -1.0); }), "error: ???? - 0");
    // For pow the message names the base, 10, not the exponent.
    EXPECT_EQ(error_message_of([] { math_pow(10.0, 400.0); }), "error: overflow - 10");
}

// checked_math also looks at the result itself: a NaN gives a domain error and an infinity gives
// an overflow error, even with no flag raised.
TEST_F(NumberValueTest, NonFiniteResultsWithoutFlagsStillSignal) {
    // A library that returns a NaN or an infinity without raising a flag.
    EXPECT_EQ(error_message_of([] { checked_math([](double) { return std::nan(""); }, 2.0); }), "error: domain - 2");
    EXPECT_EQ(error_message_of([] { checked_math([](double) { return HUGE_VAL; }, 3.0); }), "error: overflow - 3");
    // A non-finite argument comes from an earlier step and is passed through
    // for the final check, which tells an overflowed step from a bad argument.
    EXPECT_TRUE(std::isinf(math_exp(HUGE_VAL)));
    EXPECT_TRUE(std::isnan(math_sin(HUGE_VAL)));
    EXPECT_TRUE(std::isnan(math_pow(2.0, std::nan(""))));
    // A finite value is returned unchanged.
    EXPECT_EQ(finite_or_error(1.5, make_integer(7)), 1.5);
    // An infinite value is an overflow. A NaN is also an overflow when the culprit is finite, as
    // with the ratio 1/2, which prints as 0.5. A NaN from an infinite culprit is a domain error. A
    // complex culprit prints as #C(re im).
    EXPECT_EQ(error_message_of([] { finite_or_error(HUGE_VAL, make_integer(7)); }), "error: overflow - 7");
    EXPECT_EQ(error_message_of([] { finite_or_error(std::nan(""), make_ratio(1, 2)); }), "error: overflow - 0.5");
    EXPECT_EQ(error_message_of([] { finite_or_error(std::nan(""), make_flonum(HUGE_VAL)); }), "error: domain - inf");
    EXPECT_EQ(error_message_of([] { finite_or_error(HUGE_VAL, make_integer_complex(1, 2)); }), "error: overflow - #C(1 2)");
}

}  // namespace
}  // namespace korva
