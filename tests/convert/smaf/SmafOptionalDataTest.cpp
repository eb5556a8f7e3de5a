/*
 * Checks in one test that items in data chunks, and those chunks in the optional data, are written
 * as nested tag, length and content, and that a chunk takes no more than sixteen items.
 */
#include "convert/smaf/SmafOptionalData.h"
#include "support/TestPlatform.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(SmafOptionalDataTest, DataChunksHoldTheirItems) {
    test::TestPlatform platform;
    SmafOptionalData optional;
    SmafDataChunk title(0x80);
    title.Add(SmafDataItem::Text("ST", "曲a"));
    optional.Add(std::move(title));
    SmafDataChunk end(0xFF);
    const uint8_t mark[] = {0xF8};
    end.Add(SmafDataItem("ES", mark));
    optional.Add(std::move(end));
    optional.Write();
    // An item is a two-letter tag, a two-byte length and its content. The title is three bytes in
    // Shift-JIS, so 2 + 2 + 3 gives the chunk size 7.
    EXPECT_EQ(optional.body, test::HexBytes("44 63 68 80 00 00 00 07 53 54 00 03 8B C8 61"
                                            " 44 63 68 FF 00 00 00 05 45 53 00 01 F8"));
    EXPECT_EQ(platform.messages.Count(), 0u);

    // Room for sixteen items; the seventeenth is refused with the chunk's fault.
    SmafDataChunk full(0x00);
    for (int i = 0; i < 17; ++i)
        full.Add(SmafDataItem("CR", {}));
    EXPECT_EQ(full.items.size(), 16u);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"SmafChunkDataでエラーが発生しました。"});
}

} // namespace
} // namespace zep
