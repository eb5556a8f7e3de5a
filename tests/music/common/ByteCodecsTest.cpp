/*
 * Checks the byte codecs against fixed byte strings: a 32-bit store, variable-length quantities,
 * and the removal of a 128-byte head in front of a tag. The codecs write into a buffer of the
 * caller's, and each test compares the exact bytes. The head test uses one image and one size
 * through several calls, so its steps depend on their order.
 */
#include "music/common/ByteCodecs.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zep {

TEST(ByteCodecsTest, StoreBigEndian32) {
    std::array<uint8_t, 4> out{};
    StoreBigEndian32(out, 0x4D546864);
    EXPECT_EQ(out, (std::array<uint8_t, 4>{'M', 'T', 'h', 'd'}));
}

TEST(ByteCodecsTest, EncodeVlq) {
    struct Case {
        int value;
        std::vector<uint8_t> bytes;
    };
    // Seven bits go into each byte, highest group first, with the top bit set on all but the last:
    // 128 is 1 * 128 + 0, so 0x81 0x00. A negative value is written as zero.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {2097151, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x10000000, {0xFF, 0xFF, 0xFF, 0x7F}}, // beyond four bytes: the largest
        {-1, {0x00}},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 4> out{};
        int length = EncodeVlq(c.value, out);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + length), c.bytes) << "value " << c.value;
    }
}

TEST(ByteCodecsTest, DropMacBinaryHeader) {
    std::vector<uint8_t> image(200, 0xEE);
    const uint8_t tag[] = {'M', 'T', 'h', 'd'};
    std::copy(std::begin(tag), std::end(tag), image.begin() + 128);

    // The size goes in and comes out. A refused call must leave both it and the image alone, since
    // the next call works on the same bytes.
    int size = 200;
    EXPECT_EQ(DropMacBinaryHeader(image, "RIFF", size), 0);
    EXPECT_EQ(size, 200);
    EXPECT_EQ(image[0], 0xEE);

    EXPECT_EQ(DropMacBinaryHeader(image, "MThd", size), 1);
    EXPECT_EQ(size, 72);
    EXPECT_EQ(image[0], 'M');
    EXPECT_EQ(image[3], 'd');

    // Without a tag the head goes whatever follows it.
    size = 200;
    EXPECT_EQ(DropMacBinaryHeader(image, "", size), 1);
    EXPECT_EQ(size, 72);
}

TEST(ByteCodecsTest, DropMacBinaryHeaderNeverReadsPastTheImage) {
    std::vector<uint8_t> image(130, 0);
    image[128] = 'M';
    image[129] = 'T';
    int size = 130; // the tag would run past the end
    EXPECT_EQ(DropMacBinaryHeader(image, "MThd", size), 0);
    size = 100; // shorter than the head
    EXPECT_EQ(DropMacBinaryHeader(image, "", size), 0);
    EXPECT_EQ(size, 100);
    size = 5000; // claims more than the image holds
    EXPECT_EQ(DropMacBinaryHeader(image, "", size), 1);
    EXPECT_EQ(size, 2);
}

} // namespace zep
