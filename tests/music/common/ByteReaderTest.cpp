/*
 * Checks a reader that walks over a byte span and a writer that fills one, both of which note
 * failure in a flag instead of throwing. A read moves the position on, so values must be taken in
 * the order in which they lie in the data. Once a read or write does not fit, the flag stays set,
 * and callers can do a run of calls and ask once at the end. Chunks are readers of their own over
 * a part of the parent's data.
 */
#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zep {

TEST(ByteReaderTest, ReadsEachWidthAndOrder) {
    const uint8_t data[] = {
        0x12,                   // u8
        0x12, 0x34,             // u16be
        0x34, 0x12,             // u16le
        0x4D, 0x54, 0x68, 0x64, // u32be "MThd"
        0x78, 0x56, 0x34, 0x12, // u32le
        0x81, 0x80, 0x00,       // vlq 16,384
        'a',  'b',              // bytes
    };
    ByteReader reader(data);
    EXPECT_EQ(reader.u8(), 0x12);
    EXPECT_EQ(reader.u16be(), 0x1234);
    EXPECT_EQ(reader.u16le(), 0x1234);
    EXPECT_EQ(reader.u32be(), 0x4D546864u);
    EXPECT_EQ(reader.u32le(), 0x12345678u);
    // 0x81 0x80 0x00 carries the groups 1, 0 and 0, so the value is 1 * 128 * 128 = 16384.
    EXPECT_EQ(reader.vlq(), 16384u);
    std::array<uint8_t, 2> text{};
    EXPECT_TRUE(reader.bytes(text));
    EXPECT_EQ(text, (std::array<uint8_t, 2>{'a', 'b'}));
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_FALSE(reader.failed());
}

TEST(ByteReaderTest, ShortDataGivesZeroAndStaysFailed) {
    const uint8_t data[] = {0x01, 0x02, 0x03};
    ByteReader reader(data);
    EXPECT_EQ(reader.u16be(), 0x0102);
    EXPECT_EQ(reader.u32be(), 0u); // one byte left
    EXPECT_TRUE(reader.failed());
    // The failed read uses up the byte that was left, so the position is the end of the data and
    // not the 2 where the read began.
    EXPECT_EQ(reader.position(), 3u);
    EXPECT_EQ(reader.u8(), 0);
    // Seeking inside the data works after a failure and gives real values again, but it does not
    // clear the flag.
    EXPECT_TRUE(reader.seek(0));
    EXPECT_EQ(reader.u8(), 1);
    EXPECT_TRUE(reader.failed()); // sticky

    struct Case {
        const char* what;
        bool (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"u16le", [](ByteReader& r) { return r.u16le() == 0; }},
        {"u32le", [](ByteReader& r) { return r.u32le() == 0; }},
        {"skip", [](ByteReader& r) { return !r.skip(4); }},
        {"seek", [](ByteReader& r) { return !r.seek(4); }},
        {"bytes",
         [](ByteReader& r) {
             // The nines show that a short read zeroes the whole output and leaves neither old
             // values nor a partial copy.
             std::array<uint8_t, 4> out{9, 9, 9, 9};
             return !r.bytes(out) && out == std::array<uint8_t, 4>{};
         }},
    };
    for (const auto& c : cases) {
        ByteReader fresh(data);
        // With position 2 of 3, each case asks for more than is there, and each has to end at the
        // end of the data.
        fresh.skip(2); // one byte left
        EXPECT_TRUE(c.read(fresh)) << c.what;
        EXPECT_TRUE(fresh.failed()) << c.what;
        EXPECT_EQ(fresh.remaining(), 0u) << c.what;
    }
}

TEST(ByteReaderTest, VlqOfAtMostFourBytes) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t value;
        bool failed;
    };
    // Four bytes hold 4 * 7 = 28 bits, so 0x0FFFFFFF is the largest value. A fourth byte that
    // still has its top bit set is a failure, as is data that ends before a byte without it; both
    // give 0.
    const Case cases[] = {
        {{0x00}, 0, false},
        {{0x7F}, 127, false},
        {{0x81, 0x00}, 128, false},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, false},
        {{0x81, 0x80, 0x80, 0x80, 0x00}, 0, true}, // five bytes
        {{0x81, 0x80}, 0, true},                   // cut short
        {{}, 0, true},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.bytes);
        EXPECT_EQ(reader.vlq(), c.value) << c.bytes.size() << " bytes";
        EXPECT_EQ(reader.failed(), c.failed) << c.bytes.size() << " bytes";
    }
}

TEST(ByteReaderTest, ChunksAreClampedToTheirParent) {
    const uint8_t data[] = {
        0x00, 0x00, 0x00, 0x02, // declared length 2
        0xA1, 0xA2,             // chunk
        0x00, 0x00, 0x01, 0x00, // declared length 256, with one byte behind it
        0xB1,
    };
    ByteReader reader(data);
    // The length is read before Chunk runs, so the chunk starts behind the length field. The
    // parent steps over the whole chunk at once: 4 + 2 = 6, however much of the chunk is read
    // later.
    ByteReader first = reader.Chunk(reader.u32be());
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(first.u16be(), 0xA1A2);
    EXPECT_EQ(first.u8(), 0); // the chunk ends where it was declared to
    EXPECT_TRUE(first.failed());
    // A chunk has its own flag; reading past its end does not fail the parent.
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.position(), 6u);

    // The declared 256 is cut to the one byte left. Clamping is not a failure, and at the end of
    // the data a chunk is simply empty.
    ByteReader second = reader.Chunk(reader.u32be());
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(second.u8(), 0xB1);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.Chunk(10).size(), 0u);
}

TEST(ByteWriterTest, WritesUntilTheCapacityThenRefuses) {
    std::array<uint8_t, 12> buffer{};
    ByteWriter writer(buffer);
    EXPECT_TRUE(writer.u8(0x90));
    EXPECT_TRUE(writer.u16be(0x1234));
    EXPECT_TRUE(writer.u32be(0x4D54726B));
    EXPECT_TRUE(writer.vlq(0x200000));
    // 1 + 2 + 4 + 4 bytes are written, which leaves one of the twelve.
    EXPECT_EQ(writer.remaining(), 1u);
    EXPECT_FALSE(writer.u16be(0xFFFF)); // does not fit: nothing of it is written
    EXPECT_TRUE(writer.overflowed());
    EXPECT_FALSE(writer.u8(0xFF)); // would fit, but the output already has a gap
    EXPECT_EQ(writer.position(), 11u);
    const std::vector<uint8_t> expected = {0x90, 0x12, 0x34, 'M', 'T', 'r', 'k', 0x81, 0x80, 0x80, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(writer.written().begin(), writer.written().end()), expected);
    EXPECT_EQ(buffer[11], 0);
}

TEST(ByteWriterTest, BytesAndAnEmptyBuffer) {
    std::array<uint8_t, 3> buffer{};
    ByteWriter writer(buffer);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_TRUE(writer.bytes(abc));
    EXPECT_TRUE(writer.bytes({}));
    EXPECT_FALSE(writer.overflowed());

    ByteWriter none(std::span<uint8_t>{});
    // Even the value 0 takes one byte, so an empty buffer overflows.
    EXPECT_FALSE(none.vlq(0));
    EXPECT_TRUE(none.overflowed());
}

} // namespace zep
