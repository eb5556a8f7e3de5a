#include "convert/RingtoneInput.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "music/midi/MidiF1Data.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// The short form of a note holds no velocity: it sounds at the last one its channel's long form
// gave, or at the middle one before any.
TEST_F(SmafFortyVoiceInputTest, AShortNoteSoundsAtItsChannelsLastVelocity) {
    const std::vector<uint8_t> events = {
        0x00, 0x90, 0x30, 0x50, 0x14, // channel 0, long form: note 48 at velocity 80, gate 20
        0x0A, 0x80, 0x32, 0x14,       // channel 0, short form: note 50
        0x0A, 0x81, 0x34, 0x14,       // channel 1, short form before any long one: note 52
        0x0A, 0x90, 0x35, 0x20, 0x14, // channel 0, long form: note 53 at velocity 32
        0x0A, 0x80, 0x37, 0x14,       // channel 0, short form: note 55
        0x0A, 0x81, 0x39, 0x14,       // channel 1, short form: note 57
    };
    ASSERT_EQ(Convert(FortyVoiceFile(events)), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());
    const MidiF1Data song = MidiF1Data::FromFile(output.string());
    std::map<int, int> velocities; // by note
    for (int t = 0; t < song.trackCount; ++t)
        for (const test::TrackRow& row : test::TrackRows(*song.tracks[t]))
            if (row.type == kEventNote && row.note != 0x3C)
                velocities[row.note] = row.value;
    EXPECT_EQ(velocities, (std::map<int, int>{{48, 80}, {50, 80}, {52, 64}, {53, 32}, {55, 32}, {57, 64}}));
}

} // namespace
} // namespace zep
