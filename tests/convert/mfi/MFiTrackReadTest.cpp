/*
 * Checks how MFi event bytes turn into track rows, channel kinds and, for one whole file, a mobile
 * song. Most cases pass hex through TrackChunk into MFiTrack::Parse and compare the rows and the
 * messages collected by the test platform. The tests after the table cover state that outlives a
 * single event: the timebase, the kinds shared across the file, and the slots given to drum notes.
 * Times in the hex are deltas, so the expected rows also prove that skipped events still move the
 * clock.
 */
#include "convert/mfi/MFiData.h"
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrack.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::ListRows;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::NotesOf;
using test::TrackChunk;
using test::TrackRow;

// The platform member collects the messages raised while parsing, so a test can compare them with
// the texts it expects.
class MFiTrackReadTest : public ::testing::Test {
protected:
    test::TestPlatform platform;

    // Track 0 of the model, read with the default kinds (channel 9 drums, the rest melody).
    std::vector<TrackRow> Read(const std::string& eventsHex, MFiModel model, int trackIndex = 0) {
        std::array<int, kMFiChannels> kinds;
        kinds.fill(kMobileChannelMelody);
        // The drum kind must be in place before Parse, since it decides how a note code is turned
        // into a pitch.
        kinds[kDrumChannel] = kMobileChannelDrum;
        std::vector<uint8_t> chunk = TrackChunk(eventsHex);
        MFiTrack track(trackIndex, model);
        // Parse returns the number of bytes it used. Comparing that with the chunk size, 8-byte
        // head included, shows that no event was cut short or read too far.
        EXPECT_EQ(track.Parse(chunk, trackIndex, model, kinds), static_cast<int>(chunk.size()));
        return ListRows(track.events);
    }
};

// A four-byte note is delta, status, length and a last byte. In 00 4F 60 C9 the top two bits of 4F
// give channel 1 and the low six give code 15. The length is 96. In C9 the upper six bits are 50,
// doubled to velocity 100, and the low two are octave code 1. Melody pitch is 45 + code, shifted
// by 0, +12, -24 or -12 for octave codes 0 to 3, so this note is 45 + 15 + 12 = 72.
TEST_F(MFiTrackReadTest, NotesAndControlEventsDecodeAsTheyWereWritten) {
    struct Case {
        const char* what;
        std::string events;
        MFiModel model;
        std::vector<TrackRow> rows;
        std::vector<std::string> messages;
        // Needed where the kind depends on the track: channel 1 of track 2 is 2 * 4 + 1 = 9, the
        // drum channel, so code 1 reads as 36 instead of 46.
        int trackIndex = 0;
    };
    // Control values also carry the channel in their top two bits. E3 7F is channel 1 with 63,
    // doubled to pan 126; E1 01 followed by E0 24 is program 64 + 36 = 100. In the 600-tick note
    // the pieces start at 0, 254 and 508, each one tick before the previous piece ends, and that
    // overlap lets them join: 508 + 92 = 600.
    const std::vector<Case> cases = {
        {"octave codes 0, 1, 2, 3 and the channel bits",
         "00 0F 60 C8 00 4F 60 C9 00 8F 60 CA 00 CF 60 CB",
         kMFiDocomo16Voice,
         {MobileNoteRow(0, 60, 100, 96, 0), MobileNoteRow(0, 72, 100, 96, 1),
          MobileNoteRow(0, 36, 100, 96, 2), MobileNoteRow(0, 48, 100, 96, 3)},
         {}},
        {"model 1: two-byte notes, velocity 100; note 110 comes back as 98",
         "00 35 60",
         kMFiDocomo4Voice,
         {MobileNoteRow(0, 98, 100, 96, 0)},
         {}},
        {"drums of track 2 channel 1 on model 4: code + 35",
         "00 41 0C C8",
         kMFiDocomo16Voice,
         {MobileNoteRow(0, 36, 100, 12, 1)},
         {},
         2},
        {"program of the second bank, volume, pan, bend, bend range",
         "00 FF E1 01 00 FF E0 24 00 FF E2 32 00 FF E3 7F 00 FF E4 60 00 FF E7 42",
         kMFiDocomo32Voice,
         {MobileMetaRow(0, kMobileProgramChange, 100, 0), MobileMetaRow(0, kMobileVolume, 100, 0),
          MobileMetaRow(0, kMobilePan, 126, 1), MobileMetaRow(0, kMobilePitchBend, 64, 1),
          MobileMetaRow(0, kMFiBendRange, 2, 1)},
         {}},
        {"E5 makes a drum channel, or shows its fault",
         "00 FF E5 49 00 FF E5 85",
         kMFiDocomo16Voice,
         {MobileMetaRow(0, kMobileKindMark, 1, 1), MobileMetaRow(0, kMobileKindMark, 0, 2)},
         {"ドラム設定が異常です。"}},
        {"a tempo byte 0 is skipped, its time kept",
         "00 FF C4 00 30 0F 30 C8",
         kMFiDocomo16Voice,
         {MobileNoteRow(48, 60, 100, 48, 0)},
         {"サポートしていないテンポです。"}},
        {"long events and the exclusive are skipped whole",
         "00 FF FF 00 03 AA BB CC "
         "00 FF F0 00 29 01 01 21 7B 8C A0 31 57 8C 00 01 21 61 7B 89 80 31 57 8C 00 01 41 21 7B 8C A0 31 57 "
         "8C 00 "
         "01 61 21 7B 8C A0 31 57 8C 00 01 "
         "10 0F 10 C8",
         kMFiDocomo16Voice,
         {MobileNoteRow(16, 60, 100, 16, 0)},
         {}},
        {"unknown statuses give their messages and keep their time",
         "01 FF B1 00 01 FF F1 00 01 FF E6 00 01 FF 77 00 01 FF C5 10 01 0F 01 C8",
         kMFiDocomo16Voice,
         {MobileNoteRow(6, 60, 100, 1, 0)},
         {"未知のイベントです。", "不正なビブラートです。", "MFiTrackでエラーが発生しました。",
          "不正なイベントです。", "サポートしていないテンポです。"}},
        {"a 600-tick note in three pieces reads back as one (model 4)",
         "00 0F FF C8 FE 0F FF C8 01 FF DE 00 FD 0F 5C C8 02 FF DE 00",
         kMFiDocomo16Voice,
         {MobileNoteRow(0, 60, 100, 600, 0)},
         {}},
        {"and as one on model 6, whose notes merge by pitch",
         "00 0F FF C8 FE 0F FF C8 01 FF DE 00 FD 0F 5C C8 00 11 10 C8 02 FF DE 00",
         kMFiDocomo32Voice,
         {MobileNoteRow(0, 60, 100, 600, 0), MobileNoteRow(508, 62, 100, 16, 0)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One platform serves all the cases, so messages left from the previous case would fail
        // this one.
        platform.messages.Clear();
        std::vector<TrackRow> rows = Read(c.events, c.model, c.trackIndex);
        // Empty events only carry time.
        std::erase_if(rows, [](const TrackRow& row) { return row.type == kEventDeleted; });
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

// The tempo byte 3C is 60 beats per minute, or 1,000,000 us per beat. Parse keeps the times as
// written and only records the timebase; Rescale(96) then doubles them, so the second note moves
// from 48 to 96 and its length grows from 24 to 48.
TEST_F(MFiTrackReadTest, StatusC3MeansTimebase48AndDoublesTheTimes) {
    std::array<int, kMFiChannels> kinds{};
    kinds.fill(kMobileChannelMelody);
    std::vector<uint8_t> chunk = TrackChunk("00 FF C3 3C 00 0F 30 C8 30 0F 18 C8");
    MFiTrack track(0, kMFiDocomo16Voice);
    track.Parse(chunk, 0, kMFiDocomo16Voice, kinds);
    EXPECT_EQ(track.timebase, 48);
    track.Rescale(96);
    EXPECT_EQ(ListRows(track.events),
              (std::vector<TrackRow>{MobileMetaRow(0, kMobileTempo, 1000000),
                                     MobileNoteRow(0, 60, 100, 96, 0), MobileNoteRow(96, 60, 100, 48, 0)}));
}

// The low three bits of the BA value are the kind and the bits above them the channel of the whole
// file: 19 is 3 * 8 + 1, so channel 3 becomes drums. Parse writes the result into the caller's
// kinds as well as into the track. The closing note, code 1 on channel 3, reads as 36 only because
// the assignment came before it.
TEST_F(MFiTrackReadTest, AChannelAssignmentSetsTheKindsOfTheFile) {
    std::array<int, kMFiChannels> kinds{};
    kinds.fill(kMobileChannelMelody);
    // Channel 3 of track 0 and channel 6 of track 1 become drums, channel 9 melody; 31 is no channel.
    std::vector<uint8_t> chunk = TrackChunk("00 FF BA 19 00 FF BA 31 00 FF BA 48 00 FF BA F9 00 C1 0C C8");
    MFiTrack track(0, kMFiDocomo16Voice);
    track.Parse(chunk, 0, kMFiDocomo16Voice, kinds);
    EXPECT_EQ(kinds[3], kMobileChannelDrum);
    EXPECT_EQ(kinds[6], kMobileChannelDrum);
    EXPECT_EQ(kinds[9], kMobileChannelMelody);
    EXPECT_EQ(track.channelKinds[3], kMobileChannelDrum);
    EXPECT_EQ(NotesOf(ListRows(track.events)), (std::vector<TrackRow>{MobileNoteRow(0, 36, 100, 12, 3)}));
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"値が不正です。"}));
}

TEST_F(MFiTrackReadTest, PmdDrumNotesGetAChannelEach) {
    // Part 0 plays channel 9: drum notes 36 and 38, then 36 again; part 1 plays a melody.
    std::vector<uint8_t> file = test::FileBytes(
        "cmid", 1, test::InfoChunk("vers", "0200"),
        {TrackChunk("00 FF E5 09 00 03 30 CB 30 05 30 CB 30 03 30 CB 00 4F 30 C8 00 FF E1 41 00 FF E0 42")});
    MFiData read;
    read.FromBytes(file);
    EXPECT_EQ(read.model, kMFiPmdVers0200);
    MobileData song;
    read.ToMobileData(song);
    // The channel lookups below rely on this count, so a wrong one ends the test here.
    ASSERT_EQ(song.ChannelCount(), 16);
    // Slots in the order met; the timebase was never set, so the times are taken as they stand.
    EXPECT_EQ(song.Channel(0).kind, kMobileChannelDrum);
    EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(0))),
              (std::vector<TrackRow>{MobileNoteRow(0, 36, 100, 48), MobileNoteRow(96, 36, 100, 48)}));
    EXPECT_EQ(song.Channel(1).kind, kMobileChannelDrum);
    EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(1))),
              (std::vector<TrackRow>{MobileNoteRow(48, 38, 100, 48)}));
    EXPECT_NE(song.Channel(2).kind, kMobileChannelDrum);
    EXPECT_EQ(NotesOf(test::VoiceRows(song.Channel(2))),
              (std::vector<TrackRow>{MobileNoteRow(96, 60, 100, 48)}));
    // E1 41 and E0 42 both address part 1: bank 1 and program 2. They must follow the melody to
    // its new slot 2.
    EXPECT_EQ(song.Channel(2).FindMeta(kMobileProgramChange), 64 + 2);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

} // namespace
} // namespace zep
