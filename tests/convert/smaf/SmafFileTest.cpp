/*
 * Tests whole files in both directions. A song in mobile form is turned into SMAF bytes and
 * compared with bytes, sizes and a checksum worked out by hand, or kept as a SmafData whose chunks
 * are inspected before anything is written. Going the other way, a written file, with one byte
 * changed or saved to disk, is given to SmafFileLoader. The tests share one short song and the
 * fixture's platform, which collects the message boxes; a loop that checks messages has to clear
 * them before each case.
 */
#include "convert/smaf/SmafCrc16.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafFileLoader.h"
#include "music/common/FileHelpers.h"
#include "support/TestPlatform.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::MelodyVoice;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::SmafFileOf;
using test::SongOfVoices;

class SmafFileTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, and the tests that expect no message
    // without clearing first rely on that.
    test::TestPlatform platform;
};

TEST_F(SmafFileTest, ChecksumIsCrc16Genibus) {
    const std::string check = "123456789";
    EXPECT_EQ(SmafCrc16(MakeSmafCrc16Table(),
                        std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0xD64E);
}

// One voice at 480,000 us a quarter, where one 5-ms unit is one tick.
MobileData HandDerivedSong() {
    MobileChanelData voice = MelodyVoice(0, {MobileNoteRow(0, 60, 100, 96)});
    // 480,000 us over the 96 ticks of a quarter is 5,000 us a tick, so the note's 96 ticks are
    // written as 96 units, the single byte 60 hex. Another tempo would change the times in the
    // derived bytes.
    voice.InsertMeta(0, 0, kMobileTempo, 480000);
    return SongOfVoices({voice});
}

TEST_F(SmafFileTest, SmallFourVoiceFileMatchesItsDerivationByteForByte) {
    // The sizes nest: setup 8 + 22 = 30, track 6 + (8 + 30) + (8 + 25) = 77, whole file (8 + 17) +
    // (8 + 77) + 2 = 112. Adding or dropping a byte means correcting each enclosing size and the
    // checksum.
    std::vector<uint8_t> expected =
        HexBytes("4D 4D 4D 44 00 00 00 70"                 // "MMMD", 112
                 " 43 4E 54 49 00 00 00 11 00 00 00 00 00" // "CNTI", 17: the five bytes
                 " 53 54 3A 55 6E 74 69 74 6C 65 64 2C"    // "ST:Untitled,"
                 " 4D 54 52 00 00 00 00 4D"                // "MTR" 0, 77
                 " 00 00 03 03 AA AA"                      // formats, timebases, four melody channels
                 " 4D 74 73 75 00 00 00 1E"                // "Mtsu", 30
                 " FF F0 05 43 02 80 11 F7"                // the 4-voice prefix
                 " FF F0 13 43 02 00 00 00 F1 21 7B 8C A0 31 57 8C 00 00 11 22 44 F7" // tone 0, program 0
                 " 4D 74 73 71 00 00 00 19"                                           // "Mtsq", 25
                 " 00 00 31 00 00 00 30 00 00 00 37 64" // bank 0, program 0, volume 100
                 " 00 1C 60 60 FF 00"                   // note 60 of 96, end 96 later
                 " 00 FF 00 00 00 00 00"                // nothing left sounding, end, four zeros
                 " D8 D9");                             // checksum
    EXPECT_EQ(SmafFileOf(HandDerivedSong(), kSmafContent4Voice), expected);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SmafFileTest, SizeAfterMmmdCountsTheChecksum) {
    std::vector<uint8_t> file = SmafFileOf(HandDerivedSong(), kSmafContent4Voice);
    // With a contents info of 17 bytes the farthest read below covers offsets 37 to 40, so at
    // least 41 bytes are needed.
    ASSERT_GT(file.size(), 40u);
    // Big-endian. The shifted bytes are widened to uint32_t first, since a byte of 80 hex or more
    // moved up by 24 would not fit an int.
    auto be32 = [&file](size_t at) {
        return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 |
               file[at + 3];
    };
    // MMMD's tag and size and the contents info's own tag come first, which puts this size at 12
    // and its body at 16. The track's size stands four bytes behind the end of that body.
    uint32_t c = be32(12);
    uint32_t n = be32(16 + c + 4);
    EXPECT_EQ(be32(4), 8 + c + 8 + n + 2);
    // The size field leaves out the eight bytes of tag and size in front of its content: 112 in
    // the field, 120 bytes in the file.
    EXPECT_EQ(file.size(), 8 + c + 8 + n + 2 + 8);
    // The checksum is of everything before it.
    uint16_t crc = SmafCrc16(MakeSmafCrc16Table(), std::span(file).first(file.size() - 2));
    EXPECT_EQ(file[file.size() - 2], crc >> 8);
    EXPECT_EQ(file[file.size() - 1], crc & 0xFF);
}

TEST_F(SmafFileTest, TitleBecomesTheContentsInfoOption) {
    struct Case {
        std::string title;
        std::string option;
    };
    // Titles are stored as Shift-JIS, so the two Japanese letters become four bytes. An empty
    // title still leaves the ST: and the comma.
    for (const Case& c : {Case{"abc", "ST:abc,"}, Case{"", "ST:,"}, Case{"着信", "ST:\x92\x85\x90\x4D,"}}) {
        SmafData smaf;
        smaf.FromMobileData(SongOfVoices({MelodyVoice(0, {MobileNoteRow(0, 60, 100, 96)})}, c.title), 4);
        const SmafContentsInfoChunk& info = smaf.file->contentsInfo;
        EXPECT_EQ(std::string(info.option.begin(), info.option.end()), c.option) << c.title;
        EXPECT_EQ(info.body.size(), 5 + c.option.size()) << c.title;
    }
    // A title longer than the option holds is cut, never inside a character: 150 bytes and 50 of the
    // 60 two-byte letters fit the 251 bytes left.
    std::string title(150, 'x');
    for (int i = 0; i < 60; ++i)
        title += "音";
    SmafData smaf;
    smaf.FromMobileData(SongOfVoices({MelodyVoice(0, {MobileNoteRow(0, 60, 100, 96)})}, title), 4);
    // Three bytes for ST:, 150 + 50 * 2 = 250 of title, one for the comma. A 51st letter would
    // need 252 of the 251 bytes, so one byte stays free.
    EXPECT_EQ(smaf.file->contentsInfo.option.size(), 3u + 250u + 1u);
}

TEST_F(SmafFileTest, UsedVoicesGoFourToAScoreTrack) {
    struct Case {
        int voices;
        int tracks;
        bool generalError;
    };
    // The track count is the voices divided by four, rounded up, and stops at four: 5 voices need
    // a second track, while a 17th finds no room and costs one General Error without losing the
    // four tracks.
    for (const Case& c : {Case{1, 1, false}, Case{4, 1, false}, Case{5, 2, false}, Case{8, 2, false},
                          Case{16, 4, false}, Case{17, 4, true}}) {
        platform.messages.Clear();
        std::vector<MobileChanelData> voices;
        for (int v = 0; v < c.voices; ++v) {
            voices.push_back(MelodyVoice(0, {MobileNoteRow(0, 60 + v, 100, 96)}));
            // The voices are built alike except for the note, so the index is what gives each its
            // own place.
            voices.back().index = v;
        }
        SmafData smaf;
        smaf.FromMobileData(SongOfVoices(voices), kSmafContent16Voice);
        EXPECT_EQ(smaf.file->trackCount, c.tracks) << c.voices;
        std::vector<std::string> texts = platform.messages.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "General Error"), c.generalError ? 1 : 0)
            << c.voices;
        // Sixteen-voice tracks are numbered from 1.
        EXPECT_EQ(smaf.file->tracks[c.tracks - 1]->tag[3], c.tracks) << c.voices;
    }
}

TEST_F(SmafFileTest, UnusedVoicesStayOut) {
    MobileChanelData quiet = MelodyVoice(5, {MobileNoteRow(0, 70, 100, 96)});
    // The unused voice stands first, so this also checks that the voice behind it still gets into
    // the first track. Two tones in the setup data would mean that the unused one had been
    // counted.
    quiet.used = 0;
    SmafData smaf;
    smaf.FromMobileData(SongOfVoices({quiet, MelodyVoice(0, {MobileNoteRow(0, 60, 100, 96)})}), 4);
    ASSERT_EQ(smaf.file->trackCount, 1);
    ASSERT_TRUE(smaf.file->tracks[0]->setupData);
    EXPECT_EQ(smaf.file->tracks[0]->setupData->tones.size(), 1u);
}

TEST_F(SmafFileTest, LoaderPicksTheClassByByte17) {
    std::vector<uint8_t> file = SmafFileOf(HandDerivedSong(), kSmafContent4Voice);
    struct Case {
        uint8_t value;
        SmafFileLoader::Kind kind;
    };
    using Kind = SmafFileLoader::Kind;
    // The values sit on both sides of the limits: 0F still means four-channel tracks and 10
    // nothing, 33 still a single track and 34 nothing.
    for (const Case& c : {Case{0x00, Kind::FourChannelTracks}, Case{0x0F, Kind::FourChannelTracks},
                          Case{0x10, Kind::None}, Case{0x2F, Kind::None}, Case{0x30, Kind::SingleTrack},
                          Case{0x33, Kind::SingleTrack}, Case{0x34, Kind::None}, Case{0xFF, Kind::None}}) {
        platform.messages.Clear();
        // Offset 17 is the second byte of the contents info body, behind two headers of eight
        // bytes. The checksum is not brought up to date, and the empty message list for 0F shows
        // that the loader does not remark on it.
        file[17] = c.value;
        SmafFileLoader loader(file);
        EXPECT_EQ(loader.kind, c.kind) << int{c.value};
        EXPECT_EQ(loader.smafData != nullptr, c.kind != Kind::None) << int{c.value};
        // A single-track file fills both pointers, a four-channel file just smafData.
        EXPECT_EQ(loader.singleTrack != nullptr, c.kind == Kind::SingleTrack) << int{c.value};
        // A four-voice file taken as a single-track one lacks the single track's chunks.
        if (c.kind == Kind::SingleTrack)
            continue;
        std::vector<std::string> texts = platform.messages.Texts();
        EXPECT_EQ(texts, c.kind == Kind::None
                             ? std::vector<std::string>{"SmafFileLoaderでエラーが発生しました。"}
                             : std::vector<std::string>{})
            << int{c.value};
    }
}

TEST_F(SmafFileTest, LoaderReadsAFileFromDisk) {
    std::vector<uint8_t> file = SmafFileOf(HandDerivedSong(), kSmafContent4Voice);
    std::string path = (platform.folder / "tune.mmf").string();
    // An assertion, because the loader would otherwise be judged on a file that was never written.
    ASSERT_EQ(WriteBufferToFile(path, file), 1);
    SmafFileLoader loader(path);
    EXPECT_EQ(loader.fileSize, static_cast<int>(file.size()));
    ASSERT_TRUE(loader.smafData);
    EXPECT_EQ(loader.smafData->file->trackCount, 1);
    // A missing file gives nothing and says so.
    platform.messages.Clear();
    SmafFileLoader missing((platform.folder / "none.mmf").string());
    EXPECT_FALSE(missing.smafData);
    EXPECT_EQ(missing.fileSize, 0);
    EXPECT_GT(platform.messages.Count(), 0u);
}

} // namespace
} // namespace zep
