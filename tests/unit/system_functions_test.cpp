// The generator's arithmetic, the private data area and the clocks.
#include <gtest/gtest.h>

#include <string>

#include "core/initial_system.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/coerce.h"
#include "host/data_area.h"
#include "heap/cell_store.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "host/random_numbers.h"
#include "host/system_command.h"
#include "host/timing.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;
using testing::HeapTest;

// Seed 1 times the multiplier gives 16807, and 16807 × 16807 = 282475249 is still below the
// modulus, so neither step reduces anything.
TEST(RandomGenerator, MinimalStandardSequence) {
    EXPECT_EQ(next_random_seed(1), 16807);
    EXPECT_EQ(next_random_seed(16807), 282475249);
    EXPECT_EQ(next_random_seed(0), 16807);  // 0 is taken as 1
    // The 10000th value from seed 1 is the published check value.
    int32_t seed = 1;
    for (int i = 0; i < 10000; ++i) seed = next_random_seed(seed);
    EXPECT_EQ(seed, 1043618065);
}

TEST(RandomGenerator, StaysInRangeForExtremeSeeds) {
    // The largest and smallest int32_t values and negative seeds must still come back inside [0,
    // 2147483647).
    for (int32_t seed : {2147483647, 2147483646, -1, -2147483647 - 1, 127773, -127773}) {
        int32_t next = next_random_seed(seed);
        EXPECT_GE(next, 0) << seed;
        EXPECT_LT(next, 2147483647) << seed;
    }
    EXPECT_EQ(next_random_seed(2147483647), 0);  // the modulus itself
}

class DataAreaTest : public HeapTest {};

TEST_F(DataAreaTest, WordsRoundTripAnywhereInside) {
    // Addresses 1 and 2 are not multiples of four, so words need no alignment, and DataAreaBytes -
    // 4 is the last start whose four bytes all fit. Each word is set back to 0 because the
    // addresses 0, 1 and 2 overlap.
    for (int32_t address : {0, 1, 2, 4093, DataAreaBytes - 4}) {
        poke_word(address, -123456789);
        EXPECT_EQ(peek_word(address), -123456789) << address;
        poke_word(address, 0);
    }
}

// File-scope, so the capture-free lambdas below can read the address being tried.
int32_t tried_address;

TEST_F(DataAreaTest, AddressesOutsideAreErrorsShowingTheAddress) {
    // DataAreaBytes - 3 is the first start whose word would run one byte past the end, and
    // 2147483647 is the largest int32_t.
    for (int32_t address : {-1, DataAreaBytes - 3, DataAreaBytes, 2147483647}) {
        tried_address = address;
        std::string expected = "error: range error - " + std::to_string(address);
        EXPECT_EQ(error_message_of([] { peek_word(tried_address); }), expected);
        EXPECT_EQ(error_message_of([] { poke_word(tried_address, 1); }), expected);
    }
}

class CoerceTest : public HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        // Sets up sym::t and the type symbols that the conversions below are given.
        build_initial_system();
    }
    // Built without the stress mode's collections, which would make building
    // it take minutes; the conversions themselves run in the mode chosen.
    static CellRef list_of_length(int n) {
        // The caller's stress setting is saved and put back, so only the building of the list
        // skips the stress collections.
        bool stress = gc_stress;
        gc_stress = false;
        // Keeps the growing list rooted while make_cons may collect; each pass adds one T at the
        // front, so the list ends with n elements.
        Protected list;
        for (int i = 0; i < n; ++i) list = make_cons(sym::t, list);
        gc_stress = stress;
        return list;
    }
};

TEST_F(CoerceTest, ListsBeyondTheSequenceLimitAreTooLong) {
    // The length check fails first for both an array and a string target.
    Protected list(list_of_length(65520));
    EXPECT_EQ(error_message_of([&] { coerce_object(list, sym::array); }), "error: too long to process");
    EXPECT_EQ(error_message_of([&] { coerce_object(list, sym::string_symbol); }), "error: too long to process");
    // At the limit the length is accepted and the vector limit decides.
    list = list_of_length(65519);
    EXPECT_EQ(error_message_of([&] { coerce_object(list, sym::array); }), "error: array too large");
}

// Every intermediate value is Protected, so a collection during the next conversion cannot take
// it.
TEST_F(CoerceTest, ConversionsSurviveCollections) {
    Protected text(make_string_from_text("hello"));
    Protected chars(coerce_object(text, sym::list_symbol));
    Protected vector(coerce_object(chars, sym::array));
    Protected back(coerce_object(vector, sym::string_symbol));
    ASSERT_EQ(type_of_cell(back), String);
    EXPECT_EQ(std::string(string_text(back), static_cast<size_t>(string_length(back))), "hello");
    // The round trip yields a new string object, not the one it started from.
    EXPECT_NE(back.value, text.value);
}

TEST(Clocks, ChildProgramTimeIsWaitingNotRunTime) {
    long real_before = internal_real_time(), run_before = internal_run_time();
    std::string command = "sleep 0.3";
    EXPECT_EQ(run_command(&command), 0);
    long real_spent = internal_real_time() - real_before, run_spent = internal_run_time() - run_before;
    // Both clocks count milliseconds, since sleep 0.3 must show at least 300 of real time.
    EXPECT_GE(real_spent, 300);
    EXPECT_LT(run_spent, 100);
}

TEST(SystemCommand, StatusOfTheChild) {
    std::string ok = "exit 0", three = "exit 3", killed = "kill -9 $$";
    EXPECT_EQ(run_command(&ok), 0);
    EXPECT_EQ(run_command(&three), 3);
    // The shell kills itself with signal 9, and the status is reported as 128 + 9 = 137.
    EXPECT_EQ(run_command(&killed), 128 + 9);
}

}  // namespace
}  // namespace korva
