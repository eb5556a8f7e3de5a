#include "convert/mfi/MFiData.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"

#include <gtest/gtest.h>

#include <string>

namespace zep {
namespace {

using test::HexBytes;
using test::HexOf;

class MFiFileBytesTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(MFiFileBytesTest, TheReferenceSongForDocomo16VoiceIsTheHandMadeFile) {
    MobileData song = test::ReferenceSong();
    MFiData file;
    ASSERT_EQ(file.FromMobileData(song, kMFiDocomo16Voice), 1);
    file.SetMasterVolume();
    file.SplitLongDeltas();
    file.Serialize();
    const std::string expected =
        // "melo", 151 bytes follow, info length 62 + 3, major 1, minor 1, four tracks
        "6D 65 6C 6F 00 00 00 97 00 41 01 01 04 "
        // titl "Untitled", sorc 00, vers "0200", copy "No Copyright Info", note 00 01
        "74 69 74 6C 00 08 55 6E 74 69 74 6C 65 64 "
        "73 6F 72 63 00 01 00 "
        "76 65 72 73 00 04 30 32 30 30 "
        "63 6F 70 79 00 11 4E 6F 20 43 6F 70 79 72 69 67 68 74 20 49 6E 66 6F "
        "6E 6F 74 65 00 02 00 01 "
        // track 0: master volume 127, loop start, tempo 120, channel 0 melody, program 0,
        // volume 50, note 60 for 96 ticks velocity 100, loop end 96 ticks on, end
        "74 72 61 63 00 00 00 28 00 FF B0 7F 00 FF D0 00 00 FF C4 78 00 FF BA 00 00 FF E1 02 00 FF E0 00 "
        "00 FF E2 32 00 0F 60 C8 60 FF D0 01 00 FF DF 00 "
        "74 72 61 63 00 00 00 04 00 FF DF 00 "
        "74 72 61 63 00 00 00 04 00 FF DF 00 "
        "74 72 61 63 00 00 00 04 00 FF DF 00";
    EXPECT_EQ(HexOf(file.Image()), HexOf(HexBytes(expected)));
    EXPECT_EQ(file.Image().size(), 159u);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MFiFileBytesTest, TheReferenceSongAsPmdIsTheHandMadeFile) {
    MobileData song = test::ReferenceSong();
    song.copyright = "(c) someone";
    MFiData file;
    ASSERT_EQ(file.FromMobileData(song, kMFiPmd16Voice), 1);
    file.SplitLongDeltas();
    file.Serialize();
    const std::string expected =
        // "cmid", 91 bytes follow, info length 54 + 3, major 2, minor 1, one track
        "63 6D 69 64 00 00 00 5B 00 39 02 01 01 "
        // vers "0200", code 80, titl "Untitled", sorc 00, note 00 01, exst 00 00; no copy
        "76 65 72 73 00 04 30 32 30 30 "
        "63 6F 64 65 00 01 80 "
        "74 69 74 6C 00 08 55 6E 74 69 74 6C 65 64 "
        "73 6F 72 63 00 01 00 "
        "6E 6F 74 65 00 02 00 01 "
        "65 78 73 74 00 02 00 00 "
        // program 0, volume 50, the tempo moved to the note, note 60, end
        "74 72 61 63 00 00 00 18 00 FF E1 02 00 FF E0 00 00 FF E2 32 00 FF C4 78 00 0F 60 C8 00 FF DF 00";
    EXPECT_EQ(HexOf(file.Image()), HexOf(HexBytes(expected)));
    EXPECT_EQ(file.Image().size(), 99u);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MFiFileBytesTest, LengthFieldsAndTextChunksFollowTheirContents) {
    MobileData song = test::ReferenceSong();
    song.title = std::string(300, 'a');
    // Two-byte characters: the copyright is cut before a character that would not fit whole.
    song.copyright = std::string("b") + [] {
        std::string s;
        for (int i = 0; i < 200; ++i)
            s += "音";
        return s;
    }();
    MFiData file;
    file.FromMobileData(song, kMFiDocomo4Voice);
    file.Serialize();
    std::span<const uint8_t> bytes = file.Image();
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ((bytes[4] << 24 | bytes[5] << 16 | bytes[6] << 8 | bytes[7]),
              static_cast<int>(bytes.size()) - 8);
    EXPECT_EQ(bytes[8] << 8 | bytes[9], file.info->total + 3);
    EXPECT_EQ(file.info->Chunk("titl")->dataLength, 255);
    EXPECT_EQ(file.info->Chunk("copy")->dataLength, 255); // "b" and 127 characters of two bytes
    EXPECT_EQ(file.info->Chunk("vers")->Bytes(), "0100");
    EXPECT_EQ(file.info->Chunk("note"), nullptr);
    EXPECT_EQ(bytes[12], 1);
}

} // namespace
} // namespace zep
