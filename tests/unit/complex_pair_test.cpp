#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>

#include "numbers/complex_pair.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;

class ComplexPairTest : public testing::HeapTest {};

void expect_pair(ComplexPair actual, double re, double im) {
    EXPECT_EQ(actual.re, re);
    EXPECT_EQ(actual.im, im);
}

// Within a few units in the last place of the host library's own complex function.
void expect_close(ComplexPair actual, std::complex<double> reference) {
    EXPECT_NEAR(actual.re, reference.real(), 4 * DBL_EPSILON * std::abs(reference));
    EXPECT_NEAR(actual.im, reference.imag(), 4 * DBL_EPSILON * std::abs(reference));
}

TEST_F(ComplexPairTest, FromPolarTakesTheFourAxisAnglesExactly) {
    expect_pair(from_polar(2.0, 0.0), 2.0, 0.0);
    expect_pair(from_polar(2.0, HalfPi), 0.0, 2.0);
    expect_pair(from_polar(2.0, Pi), -2.0, 0.0);
    expect_pair(from_polar(2.0, -HalfPi), 0.0, -2.0);
    // Any other angle goes through cos and sin, with their rounding.
    EXPECT_NE(from_polar(2.0, -Pi).im, 0.0);
    expect_pair(complex_exp({0.0, Pi}), -1.0, 0.0);
}

TEST_F(ComplexPairTest, SquareRootsTakeTheirSignsFromTheImaginaryPart) {
    expect_pair(complex_sqrt({-4.0, 0.0}), 0.0, 2.0);
    expect_close(complex_sqrt({-3.0, -4.0}), {1.0, -2.0});
    expect_pair(complex_sqrt({0.0, 0.0}), 0.0, 0.0);
    expect_close(complex_sqrt({-3.0, 4.0}), {1.0, 2.0});
}

TEST_F(ComplexPairTest, MagnitudesOutsideTheNormalRangeAreScaled) {
    // |x| + m would overflow; below the normal range the magnitude loses digits.
    expect_close(complex_sqrt({DBL_MAX, DBL_MAX}), std::sqrt(std::complex<double>(DBL_MAX, DBL_MAX)));
    expect_close(complex_sqrt({-DBL_MAX, 1.0}), std::sqrt(std::complex<double>(-DBL_MAX, 1.0)));
    expect_close(complex_sqrt({1e-320, 3e-320}), std::sqrt(std::complex<double>(1e-320, 3e-320)));
    expect_close(complex_log({DBL_MAX, -DBL_MAX}), std::log(std::complex<double>(DBL_MAX, -DBL_MAX)));
    expect_close(complex_log({1e-320, 1e-320}), std::log(std::complex<double>(1e-320, 1e-320)));
}

TEST_F(ComplexPairTest, ZerosThatHaveNoAnswerSignal) {
    EXPECT_EQ(error_message_of([] { complex_log({0.0, -0.0}); }), "error: illegal zero argument");
    EXPECT_EQ(error_message_of([] { complex_divide({1.0, 1.0}, {0.0, 0.0}); }), "error: illegal zero argument");
    EXPECT_EQ(error_message_of([] { complex_power({0.0, 0.0}, {1.0, 0.0}); }), "error: illegal zero argument");
    expect_pair(complex_power({0.0, 0.0}, {0.0, 0.0}), 1.0, 0.0);
    expect_pair(complex_divide({1.0, 0.0}, {0.0, 2.0}), 0.0, -0.5);
}

TEST_F(ComplexPairTest, MagnitudeKeepsANaN) {
    EXPECT_EQ(complex_magnitude(3.0, -4.0), 5.0);
    EXPECT_EQ(complex_magnitude(0.0, -0.0), 0.0);
    // A NaN part must not pass for zero (which would read as "illegal zero argument").
    EXPECT_TRUE(std::isnan(complex_magnitude(std::nan(""), 0.0)));
    EXPECT_TRUE(std::isnan(complex_magnitude(0.0, std::nan(""))));
}

}  // namespace
}  // namespace korva
