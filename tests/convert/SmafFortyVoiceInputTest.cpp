#include "convert/RingtoneInput.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "music/midi/MidiF1Data.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::HexBytes;

const std::string kChunkFault = "SmafChunkDataでエラーが発生しました。";

// A 40-voice file of contents info and one score track whose sequence holds the events, then a note
// on channel 0 and the end.
std::vector<uint8_t> FortyVoiceFile(const std::vector<uint8_t>& events) {
    const std::vector<uint8_t> sequence =
        test::Joined({events, HexBytes("00 90 3C 64 14  28 FF 00  00 FF 2F 00")});
    const std::vector<uint8_t> track =
        test::SmafChunk("MTR", 5,
                        test::Joined({HexBytes("02 00 03 03"), std::vector<uint8_t>(16, 0),
                                      test::SmafChunk("Mts", 'q', sequence)}));
    return test::SmafFileOfChunks(
        test::Joined({test::SmafChunk("CNT", 'I', HexBytes("01 32 01 00 00")), track}));
}

class SmafFortyVoiceInputTest : public ::testing::Test {
protected:
    // The bytes as Convert's input "tone.mmf": the result, the boxes in platform.messages.
    int Convert(const std::vector<uint8_t>& bytes) {
        test::WriteBytes(input, bytes);
        platform.messages.Clear();
        return RingtoneFileToMidi(input.string(), output.string());
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    fs::path input = folder / "tone.mmf";
    fs::path output = folder / "tone.mid";
};

// A damaged file whose first score track is empty and whose second one is of the 16-channel format is
// refused with the reader's message, by the reader and by Convert; nothing is written.
TEST_F(SmafFortyVoiceInputTest, AnEmptyScoreTrackBeforeASixteenChannelOneIsRefused) {
    const std::vector<uint8_t> bytes = {
        'M',  'M',  'M',  'D',  0x80, 0x00, 0x00, 0x2B, // the file chunk, its size far past the end
        'M',  'T',  'R',  0x05, 0x00, 0x00, 0x00, 0x00, // a score track with an empty body
        'M',  'T',  'R',  0x06, 0x00, 0x00, 0x02, 0x58, // a score track cut after three bytes...
        0x02, 0x3B, 0x12,                               // ...of which the first is the 16-channel format
    };
    ASSERT_EQ(bytes.size(), 27u);
    ASSERT_EQ(IsSingleTrackSmaf(bytes), 1);
    platform.messages.Clear();
    SmafSingleTrackData single;
    EXPECT_EQ(single.FromBytes(bytes), 0);
    const std::vector<std::string> said = platform.messages.Texts();
    EXPECT_EQ(said, std::vector<std::string>{"チャンクサイズが不正です。"});

    EXPECT_EQ(Convert(bytes), 0);
    EXPECT_EQ(platform.messages.Texts(), said);
    EXPECT_FALSE(fs::exists(output));
}

// Controllers of the 16-channel sequence as Convert reads them: the pitch-bend range comes back as
// 101, 100 and 6 with its value (its fine part, 38, passed over), volume and the controllers that
// change nothing kept pass without a box, any other controller gives one box however often it comes.
TEST_F(SmafFortyVoiceInputTest, ControllersOfTheSequence) {
    struct Case {
        const char* what;
        std::vector<uint8_t> events;
        std::vector<test::TrackRow> rows; // the MIDI's controllers 101, 100 and 6
        std::vector<std::string> messages;
    };
    const std::vector<test::TrackRow> range12 = {
        test::ControlRow(0, 0, 101, 0), test::ControlRow(0, 0, 100, 0), test::ControlRow(0, 0, 6, 12)};
    std::vector<Case> cases = {
        {"the bend range", HexBytes("00 B0 65 00  00 B0 64 00  00 B0 06 0C"), range12, {}},
        {"the bend range chosen least significant part first",
         HexBytes("00 B3 64 00  00 B3 65 00  00 B3 06 02  00 93 40 64 14"),
         {test::ControlRow(0, 3, 101, 0), test::ControlRow(0, 3, 100, 0), test::ControlRow(0, 3, 6, 2)},
         {}},
        {"a data entry of no parameter", HexBytes("00 B0 06 0C"), {}, {}},
        {"a data entry of another parameter", HexBytes("00 B0 65 00  00 B0 64 01  00 B0 06 40"), {}, {}},
        {"a data entry after a reset",
         HexBytes("00 B0 65 00  00 B0 64 00  00 B0 79 00  00 B0 06 0C"),
         {},
         {}},
        {"volume and pan", HexBytes("00 B0 07 64  00 B0 0A 40"), {}, {}},
        {"a non-registered parameter",
         HexBytes("00 B0 65 00  00 B0 64 00  00 B0 63 01  00 B0 06 0C"),
         {},
         {kChunkFault}},
        {"reverb twice", HexBytes("00 B0 5B 28  00 B1 5B 28"), {}, {kChunkFault}},
        {"the bend range with its fine part",
         HexBytes("00 B0 65 00  00 B0 64 00  00 B0 06 0C  00 B0 26 00"),
         range12,
         {}},
        {"a fine part of no parameter", HexBytes("00 B0 26 00"), {}, {}},
    };
    for (int controller = 120; controller <= 127; ++controller)
        cases.push_back(
            {"a channel-mode controller", {0x00, 0xB0, static_cast<uint8_t>(controller), 0x00}, {}, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + (" " + test::HexOf(c.events)));
        ASSERT_EQ(Convert(FortyVoiceFile(c.events)), 1);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        const MidiF1Data song = MidiF1Data::FromFile(output.string());
        std::vector<test::TrackRow> rows;
        int notes = 0;
        for (int t = 0; t < song.trackCount; ++t) {
            for (const test::TrackRow& row : test::TrackRows(*song.tracks[t])) {
                notes += row.type == kEventNote ? 1 : 0;
                if (row.type == kEventControlChange &&
                    (row.subType == 101 || row.subType == 100 || row.subType == 6))
                    rows.push_back(row);
            }
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_GE(notes, 1);
    }
}

} // namespace
} // namespace zep
