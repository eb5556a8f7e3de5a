/*
 * Checks that an allocated block is all zeros, that freeing it also clears the caller's pointer,
 * and that a failed allocation shows a message and gives null.
 */
#include "music/common/MemoryHelpers.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace zep {

TEST(MemoryHelpersTest, BlocksAreZeroFilled) {
    ZeroedBlock block = AllocZeroed(327680);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block.get(), block.get() + 327680, [](uint8_t b) { return b == 0; }));
    FreeAllocated(block);
    EXPECT_EQ(block, nullptr);
}

TEST(MemoryHelpersTest, RunningOutOfMemoryIsShownAndGivesNoBlock) {
    test::TestPlatform platform;
    // Half of the address range cannot be had, so this reaches the failure path without using up
    // real memory.
    ZeroedBlock block = AllocZeroed(SIZE_MAX / 2);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Needs more memory!"});
}

} // namespace zep
