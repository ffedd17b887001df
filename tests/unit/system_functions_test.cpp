// The generator's arithmetic, the private data area and the clocks.
#include <gtest/gtest.h>

#include <string>

#include "dos/data_area.h"
#include "dos/random_numbers.h"
#include "dos/system_command.h"
#include "dos/timing.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;
using testing::HeapTest;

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
    for (int32_t seed : {2147483647, 2147483646, -1, -2147483647 - 1, 127773, -127773}) {
        int32_t next = next_random_seed(seed);
        EXPECT_GE(next, 0) << seed;
        EXPECT_LT(next, 2147483647) << seed;
    }
    EXPECT_EQ(next_random_seed(2147483647), 0);  // the modulus itself
}

class DataAreaTest : public HeapTest {};

TEST_F(DataAreaTest, WordsRoundTripAnywhereInside) {
    for (int32_t address : {0, 1, 2, 4093, DataAreaBytes - 4}) {
        poke_word(address, -123456789);
        EXPECT_EQ(peek_word(address), -123456789) << address;
        poke_word(address, 0);
    }
}

int32_t tried_address;

TEST_F(DataAreaTest, AddressesOutsideAreErrorsShowingTheAddress) {
    for (int32_t address : {-1, DataAreaBytes - 3, DataAreaBytes, 2147483647}) {
        tried_address = address;
        std::string expected = "error: range error - " + std::to_string(address);
        EXPECT_EQ(error_message_of([] { peek_word(tried_address); }), expected);
        EXPECT_EQ(error_message_of([] { poke_word(tried_address, 1); }), expected);
    }
}

TEST(Clocks, ChildProgramTimeIsWaitingNotRunTime) {
    long real_before = internal_real_time(), run_before = internal_run_time();
    std::string command = "sleep 0.3";
    EXPECT_EQ(run_command(&command), 0);
    long real_spent = internal_real_time() - real_before, run_spent = internal_run_time() - run_before;
    EXPECT_GE(real_spent, 300);
    EXPECT_LT(run_spent, 100);
}

TEST(SystemCommand, StatusOfTheChild) {
    std::string ok = "exit 0", three = "exit 3", killed = "kill -9 $$";
    EXPECT_EQ(run_command(&ok), 0);
    EXPECT_EQ(run_command(&three), 3);
    EXPECT_EQ(run_command(&killed), 128 + 9);
}

}  // namespace
}  // namespace korva
