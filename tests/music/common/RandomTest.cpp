/*
 * Checks the seeded random numbers: the raw sequence, how a range is drawn from it, and that draws
 * stay within both bounds. The state is shared, so each test seeds it first.
 */
#include "music/common/Random.h"

#include <gtest/gtest.h>

namespace zep {

TEST(RandomTest, RawDrawsFromStateOneFollowTheClassicGenerator) {
    SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(RandomRawDraw(), value);
}

TEST(RandomTest, BoundsInEitherOrderAndEqualBoundsDrawNothing) {
    SeedRandom(1);
    // The range 3 to 7 has five values: 41 % 5 = 1 gives 4.
    EXPECT_EQ(RandomBetween(7, 3), 3 + 41 % 5);
    EXPECT_EQ(RandomBetween(5, 5), 5);
    // (5, 5) used no draw: the next is the second of the sequence.
    EXPECT_EQ(RandomBetween(3, 7), 3 + 18467 % 5);
}

TEST(RandomTest, DrawsStayInsideTheRange) {
    SeedRandom(12345);
    for (int i = 0; i < 2000; ++i) {
        int value = RandomBetween(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 4);
    }
}

} // namespace zep
