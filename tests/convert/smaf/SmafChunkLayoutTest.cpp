/*
 * Puts together small SMAF files from chunks and checks that the reader for four-channel tracks
 * and the one for a single track accept any order, missing optional chunks and unknown ones, and
 * refuse other contents types and compressed tracks. Both formats hold the same three-note melody,
 * so the results are converted to MobileData and go through one common check. A last test has the
 * loader choose between the readers by the contents type.
 */
#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafFileLoader.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "support/TestPlatform.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::Joined;
using test::SmafChunk;
using test::TrackRow;

// Files of other programs' making, laid out chunk by chunk: the readers take their chunks by tag.
class SmafChunkLayoutTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// Expected from both readers as the sole message when they refuse a file.
const std::string kNotSupported = "This Format is not supported!";

// The second byte of the body is the contents type, by which a reader accepts or refuses the file;
// the tests vary that byte alone.
std::vector<uint8_t> ContentsInfo(uint8_t contentsType) {
    return SmafChunk("CNT", 'I', {0x00, contentsType, 0x00, 0x00, 0x00});
}

// Three notes 60 on channel 0, 25 units apart, each 20 units long.
const std::vector<uint8_t> kFourChannelEvents = HexBytes("00 00 30 00  00 1C 14  19 1C 14  19 1C 14  "
                                                         "14 FF 00  00 00 00 00");
// The same melody in the single-track form: once converted it has to give the same keys, ticks and
// tempo as the four-channel events above.
const std::vector<uint8_t> kSingleTrackEvents =
    HexBytes("00 C0 00  00 90 3C 64 14  19 80 3C 14  19 80 3C 14  "
             "14 FF 2F 00");
// The setup data doesn't affect what the tests compare: the cases with and without it expect the
// same ticks and tempo.
const std::vector<uint8_t> kFourVoiceSetup = SmafChunk(
    "Mts", 'u',
    HexBytes("FF F0 05 43 02 80 11 F7 FF F0 13 43 02 00 00 00 F1 21 7B 8C A0 31 57 8C 00 00 11 22 44 F7"));
const std::vector<uint8_t> kSingleSetup = SmafChunk("Mts", 'u', HexBytes("F0 06 43 79 06 7F 7F F7"));
const std::vector<uint8_t> kSeekInfo =
    SmafChunk("Msp", 'I', HexBytes("73 74 3A 00 00 00 00 2C 73 70 3A 00 00 00 10 2C"));
const std::vector<uint8_t> kUnknown = SmafChunk("Mts", 'p', HexBytes("01 02 03"));
// The body of this chunk is itself a chunk, so tags occur at two levels in the file.
const std::vector<uint8_t> kOptional =
    SmafChunk("OPD", 'A', SmafChunk("Dch", 0x00, HexBytes("53 54 00 01 41")));

struct Layout {
    const char* what;
    std::vector<uint8_t> file;
    int ticksApart; // the notes' distance in ticks; 0 when the file is refused
    // Microseconds per quarter note: 240 beats a minute are 60000000 / 240 = 250000.
    int tempo;
};

// Goes through the voices one after another, so the ticks are in time order just as long as the
// melody lies in one voice. The key is checked here as well, which lets the callers compare ticks
// alone.
std::vector<int> NoteTicks(const MobileData& song) {
    std::vector<int> ticks;
    for (int v = 0; v < song.ChannelCount(); ++v) {
        for (const TrackRow& row : test::NotesOf(test::VoiceRows(song.Channel(v)))) {
            EXPECT_EQ(row.note, 60);
            ticks.push_back(static_cast<int>(row.tick));
        }
    }
    return ticks;
}

void ExpectRead(test::TestPlatform& platform, const Layout& c, int result, const MobileData& song) {
    // A refused file leaves nothing to compare, so the check ends after the result and the
    // message.
    if (c.ticksApart == 0) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kNotSupported});
        return;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
    // A distance of 48 means notes at 0, 48 and 96. As that is an eighth, a quarter has 96 ticks.
    EXPECT_EQ(NoteTicks(song), (std::vector<int>{0, c.ticksApart, 2 * c.ticksApart}));
    EXPECT_EQ(song.tempo, c.tempo);
}

TEST_F(SmafChunkLayoutTest, FourChannelFilesReadWhateverTheOrderAndTheOptionalChunks) {
    // Puts the header bytes in front of the inner chunks, which lets a case change the header, the
    // track number or the order of the parts separately.
    auto track = [](uint8_t number, const std::string& header, const std::vector<uint8_t>& parts) {
        return SmafChunk("MTR", number, Joined({HexBytes(header), parts}));
    };
    const std::vector<uint8_t> sequence = SmafChunk("Mts", 'q', kFourChannelEvents);
    // The third byte is the time unit of the deltas: 03 gives 5 ms, and the case with 10 there
    // gives 10 ms. With 03 the distance of 25 units is 125 ms, so a quarter takes 250 ms. The
    // first byte is 01 in the compressed case, which is refused.
    const std::string header = "00 00 03 03 AA AA";
    const std::vector<uint8_t> plain = track(0, header, Joined({kFourVoiceSetup, sequence}));
    // 25 units of 5 ms as an eighth: 240 beats a minute.
    const std::vector<Layout> cases = {
        {"as written", test::SmafFileOfChunks(Joined({ContentsInfo(0x00), plain})), 48, 250000},
        {"the last contents type of the kind", test::SmafFileOfChunks(Joined({ContentsInfo(0x0F), plain})),
         48, 250000},
        {"no setup data", test::SmafFileOfChunks(Joined({ContentsInfo(0x01), track(0, header, sequence)})),
         48, 250000},
        {"unknown chunks in the file and in the track",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x00), SmafChunk("GTR", 0, {1, 2}),
                                        track(0, header, Joined({kUnknown, sequence}))})),
         48, 250000},
        {"another order, with optional data and seek & phrase info",
         test::SmafFileOfChunks(
             Joined({kOptional, track(1, header, Joined({sequence, kSeekInfo, kFourVoiceSetup})),
                     ContentsInfo(0x02)})),
         48, 250000},
        // Deltas of 10 ms: the same eighth is 250 ms.
        {"a timebase of 10 ms",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x00), track(0, "00 00 10 03 AA AA", sequence)})), 48,
         500000},
        {"a contents type of another kind", test::SmafFileOfChunks(Joined({ContentsInfo(0x20), plain})), 0,
         0},
        {"a compressed score track",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x00), track(0, "01 00 03 03 AA AA", sequence)})), 0, 0},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        SmafData smaf;
        const int result = smaf.FromBytes(c.file);
        MobileData song;
        // Converts after a successful read only; for a refused file the song stays empty.
        if (result == 1)
            smaf.ToMobileData(song);
        ExpectRead(platform, c, result, song);
    }
}

TEST_F(SmafChunkLayoutTest, SingleTrackFilesReadWhateverTheOrderAndTheOptionalChunks) {
    const std::vector<uint8_t> sequence = SmafChunk("Mts", 'q', kSingleTrackEvents);
    // The single-track header has 20 bytes where the four-channel one has 6, and starts with 02.
    // The time unit stands in the same place, so the expected tempo is the same.
    const std::string header = "02 00 03 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // An empty head stands for the usual header; the compressed case is the one that passes its
    // own.
    auto track = [&header](const std::vector<uint8_t>& parts, const std::string& head = {}) {
        return SmafChunk("MTR", 5, Joined({HexBytes(head.empty() ? header : head), parts}));
    };
    const std::vector<uint8_t> plain = track(Joined({kSingleSetup, sequence}));
    // The contents types 0x30, 0x32 and 0x33 are accepted and 0x34 is refused, while the
    // four-channel reader above accepts 0x00 to 0x02 and 0x0F and refuses 0x20.
    const std::vector<Layout> cases = {
        {"as written", test::SmafFileOfChunks(Joined({ContentsInfo(0x32), kOptional, plain})), 48, 250000},
        {"the first contents type of the kind",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x30), kOptional, plain})), 48, 250000},
        {"no optional data, no setup data",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x33), track(sequence)})), 48, 250000},
        {"unknown chunks in the file and in the track",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x32), SmafChunk("ATR", 0, {1}), kOptional,
                                        track(Joined({kSingleSetup, kUnknown, sequence}))})),
         48, 250000},
        {"another order",
         test::SmafFileOfChunks(
             Joined({track(Joined({sequence, kSeekInfo, kSingleSetup})), kOptional, ContentsInfo(0x32)})),
         48, 250000},
        {"a contents type of another kind",
         test::SmafFileOfChunks(Joined({ContentsInfo(0x34), kOptional, plain})), 0, 0},
        {"a compressed score track",
         test::SmafFileOfChunks(
             Joined({ContentsInfo(0x32),
                     track(sequence, "01 00 03 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")})),
         0, 0},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        // Holds for the refused cases too, so a 1 says which reader fits the file and not that the
        // file can be read.
        EXPECT_EQ(IsSingleTrackSmaf(c.file), 1);
        SmafSingleTrackData single;
        const int result = single.FromBytes(c.file);
        // As Convert reads it: split into four-channel tracks, then the tempo guessed.
        MobileData song;
        if (result == 1) {
            SmafData four;
            single.ToSmafData(four);
            four.ToMobileData(song);
        }
        ExpectRead(platform, c, result, song);
    }
}

TEST_F(SmafChunkLayoutTest, TheLoaderFindsTheContentsTypeWhereverTheContentsInfoStands) {
    // Both files below end with the contents info, so the loader has to get past the tracks before
    // it can know their kind.
    const std::vector<uint8_t> fourChannels = SmafChunk(
        "MTR", 0, Joined({HexBytes("00 00 03 03 AA AA"), SmafChunk("Mts", 'q', kFourChannelEvents)}));
    const std::vector<uint8_t> single =
        SmafChunk("MTR", 5,
                  Joined({HexBytes("02 00 03 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
                          SmafChunk("Mts", 'q', kSingleTrackEvents)}));
    using Kind = SmafFileLoader::Kind;
    struct Case {
        std::vector<uint8_t> file;
        Kind kind;
    };
    for (const Case& c :
         {Case{test::SmafFileOfChunks(Joined({kOptional, fourChannels, ContentsInfo(0x00)})),
               Kind::FourChannelTracks},
          Case{test::SmafFileOfChunks(Joined({kOptional, single, ContentsInfo(0x33)})), Kind::SingleTrack}}) {
        platform.messages.Clear();
        SmafFileLoader loader(c.file);
        EXPECT_EQ(loader.kind, c.kind);
        // The single-track file has to fill smafData too, so code behind the loader can use it for
        // either kind.
        ASSERT_TRUE(loader.smafData);
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
    }
}

} // namespace
} // namespace zep
