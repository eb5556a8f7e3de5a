/*
 * Checks small number helpers with tables of inputs and results: limits, counts, instrument
 * groups, tempo conversion and time signature bytes. The helpers are called directly and need no
 * platform. Most of the interest is in integer rounding and in inputs such as zero and negative
 * numbers, which must still give a usable result.
 */
#include "music/common/NumberHelpers.h"

#include <gtest/gtest.h>

#include <array>

namespace zep {

TEST(NumberHelpersTest, ClampOrWrap) {
    struct Case {
        int value;
        bool wrap;
        int expected;
    };
    // Wrapping jumps to the opposite end and does not carry the excess: 13 becomes 0, not 1.
    const Case cases[] = {
        {13, false, 11}, {13, true, 0},  {-1, false, 0}, {-1, true, 11},
        {0, true, 0},    {11, true, 11}, {5, false, 5},
    };
    for (const auto& c : cases) {
        int value = c.value;
        ClampOrWrap(value, 0, 11, c.wrap);
        EXPECT_EQ(value, c.expected) << c.value << (c.wrap ? " wrapped" : " clamped");
    }
}

TEST(NumberHelpersTest, CountOnesAndInstrumentFamilies) {
    const int32_t values[] = {1, 0, 2, 1, -1, 1};
    EXPECT_EQ(CountOnes(values), 3);
    EXPECT_EQ(CountOnes({}), 0);

    EXPECT_EQ(SameInstrumentFamily(-1, -1), 1);
    EXPECT_EQ(SameInstrumentFamily(-1, 0), 0);
    EXPECT_EQ(SameInstrumentFamily(0, -1), 0);
    // Families are blocks of eight, 0 to 7 and so on; -1 matches only itself.
    EXPECT_EQ(SameInstrumentFamily(0, 7), 1);
    EXPECT_EQ(SameInstrumentFamily(7, 8), 0);
    EXPECT_EQ(SameInstrumentFamily(120, 127), 1);
}

TEST(NumberHelpersTest, TempoAndBpmRoundTheProgramsWayAndAreTotal) {
    EXPECT_EQ(BpmFromTempo(500000), 120);
    // 857999 / 1000 = 857, then 60000 / 857 = 70.
    EXPECT_EQ(BpmFromTempo(857999), 70); // the inner division drops 999
    EXPECT_EQ(BpmFromTempo(1000), 60000);
    // Below 1000 the inner division would give 0 and the outer one would divide by it, so 60 is
    // returned instead.
    EXPECT_EQ(BpmFromTempo(999), 60);
    EXPECT_EQ(BpmFromTempo(0), 60);
    EXPECT_EQ(BpmFromTempo(-5), 60);

    EXPECT_EQ(TempoFromBpm(120), 500000);
    EXPECT_EQ(TempoFromBpm(70), 857000);
    EXPECT_EQ(TempoFromBpm(0), 500000);
    EXPECT_EQ(TempoFromBpm(-3), 500000);
}

TEST(NumberHelpersTest, TimeSignatureData) {
    struct Case {
        int32_t code;
        std::array<uint8_t, 4> bytes;
    };
    // The code is numerator * 256 + denominator, and the second byte is the power of two: 1800 = 7
    // * 256 + 8 gives 7 and 3. A denominator that is no power of two is rounded down, so 255 gives
    // 7.
    const Case cases[] = {
        {1028, {4, 2, 18, 8}}, // 4/4
        {1800, {7, 3, 18, 8}}, // 7/8
        {769, {3, 0, 18, 8}},  // 3/1
        {514, {2, 1, 18, 8}},  // 2/2
        {768, {3, 0, 18, 8}},  // no denominator: must not loop
        {0x3FF, {3, 7, 18, 8}}, {-1, {0xFF, 7, 18, 8}},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 4> out{};
        int length = 0;
        MakeTimeSignatureData(c.code, out, length);
        EXPECT_EQ(out, c.bytes) << "code " << c.code;
        EXPECT_EQ(length, 4);
    }
}

} // namespace zep
