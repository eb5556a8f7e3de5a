/*
 * Checks the bytes of written MFM files against expected hex, from a whole file down to the events
 * of one track. Rows become a song, the song a file, and one track's events are cut out of it as
 * text. A note takes four bytes: delta, channel bits with key code, length, and velocity with
 * octave code. Messages shown on the way are read from the platform, which gtest builds anew for
 * each test.
 */
#include "convert/mfm/MFMData.h"
#include "convert/mfm/MFMNoteCoding.h"
#include "support/HexBytes.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfm/MFMSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::HexBytes;
using test::HexOf;
using test::MFMFileOf;
using test::MFMSongOf;
using test::MFMTrackEvents;
using test::MobileMetaRow;
using test::MobileNoteRow;

class MFMWriteTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// The size field 6D is 109, the file's 117 bytes less the first 8. Tempo 500000 is 120 beats a
// minute, stored less 20 as 64 hex. Volume 100 is halved to 32 hex. Key 60 gives code 0F, 60 - 45,
// and velocity 100 is halved and shifted over the two octave bits to C8. The kind mark leaves no
// bytes, and the end comes at tick 48 with the note, not at the song's 96.
TEST_F(MFMWriteTest, OneNoteSongMatchesTheOutsideDerivation) {
    const std::vector<uint8_t> file = MFMFileOf(
        MFMSongOf({{0,
                    {MobileMetaRow(0, kMobileTempo, 500000), MobileMetaRow(0, kMobileKindMark, 0),
                     MobileMetaRow(0, kMobileProgramChange, 0), MobileMetaRow(0, kMobileVolume, 100),
                     MobileNoteRow(0, 60, 100, 48), MobileMetaRow(96, kMobileEndOfTrack, 0)}}}));
    const std::string empty = "74 72 61 63 00 00 00 04 00 FF B1 00";
    EXPECT_EQ(HexOf(file), "6D 66 6D 70 00 00 00 6D 01 00 00 04 00 23 "
                           // supt, note, ainf
                           "73 75 70 74 00 05 31 31 33 30 00 "
                           "6E 6F 74 65 00 02 00 01 "
                           "61 69 6E 66 00 0A 01 00 02 00 03 00 04 00 05 00 "
                           // tempo, program in two events, volume, the note, end after it
                           "74 72 61 63 00 00 00 18 00 FF BF 64 00 FF D1 00 00 FF D2 00 00 FF D3 32 "
                           "00 0F 30 C8 30 FF B1 00 " +
                               empty + " " + empty + " " + empty);
    EXPECT_EQ(file.size(), 117u);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

// The octave code picks what is taken from the key: nothing for 2, 45 for 0 and 65 for 1. Codes
// stop at 62, so 107 is the last key under octave code 0 and 108 becomes 43 under 1.
TEST_F(MFMWriteTest, MelodyNotesTakeTheirCodeAndOctaveCode) {
    struct Case {
        int note;
        int code;
        int octave;
    };
    for (const Case& c :
         std::vector<Case>{{0, 0, 2}, {44, 44, 2}, {45, 0, 0}, {107, 62, 0}, {108, 43, 1}, {127, 62, 1}}) {
        SCOPED_TRACE(c.note);
        MFiNoteCode code;
        ASSERT_TRUE(MFMMelodyNoteCode(c.note, code));
        EXPECT_EQ(code.code, c.code);
        EXPECT_EQ(code.octave, c.octave);
        EXPECT_EQ(MFMMelodyNote(code), c.note);
    }
    // Pairs outside those ranges read as key 0: code 50 is past 44 under octave code 2, and 42
    // under 1 would be 107, which belongs to octave code 0.
    EXPECT_EQ(MFMMelodyNote({50, 2}), 0);
    EXPECT_EQ(MFMMelodyNote({42, 1}), 0);
    EXPECT_EQ(MFMMelodyNote({10, 3}), 0);
}

// A delta over 255 puts its high byte in an FF B0 event and its low byte in the next event's
// delta: 600 is 02 and 58 hex, 2 * 256 + 88. Volume and pan write delta 0 and hand their ticks to
// the next event, while a tempo keeps its own. The split comes after this, since a sum can outgrow
// the byte: 100 and 200 make 300, or 01 2C.
TEST_F(MFMWriteTest, LongRestsAreSplitLast) {
    struct Case {
        const char* what;
        std::vector<test::TrackRow> rows;
        std::string events;
    };
    // In the last two cases 70000 is 65280 + 4608 + 112, which takes two long deltas, and the note
    // of 600 ticks becomes lengths 255, 255 and 92 started 254 ticks apart, as 254 + 254 + 92 is
    // 600.
    const std::vector<Case> cases = {
        {"a rest of 600 ticks",
         {MobileNoteRow(0, 60, 100, 10), MobileNoteRow(600, 62, 100, 10)},
         "00 0F 0A C8 00 FF B0 02 58 11 0A C8"},
        {"a volume change 100 ticks after a note sounds with it",
         {MobileNoteRow(0, 60, 100, 50), MobileMetaRow(100, kMobileVolume, 100),
          MobileNoteRow(150, 62, 100, 10)},
         "00 0F 32 C8 00 FF D3 32 96 11 0A C8"},
        {"a control inside a rest of 400 ticks",
         {MobileNoteRow(0, 60, 100, 10), MobileMetaRow(200, kMobilePan, 64), MobileNoteRow(400, 62, 100, 10)},
         "00 0F 0A C8 00 FF D4 20 00 FF B0 01 90 11 0A C8"},
        {"a control that hands on its delta does not push the next one past a byte",
         {MobileNoteRow(0, 60, 100, 10), MobileMetaRow(100, kMobileVolume, 100),
          MobileNoteRow(300, 62, 100, 10)},
         "00 0F 0A C8 00 FF D3 32 00 FF B0 01 2C 11 0A C8"},
        {"a tempo 100 ticks after a note keeps its time",
         {MobileNoteRow(0, 60, 100, 50), MobileMetaRow(100, kMobileTempo, 1000000),
          MobileNoteRow(150, 62, 100, 10)},
         "00 0F 32 C8 64 FF BF 28 32 11 0A C8"},
        {"a tempo after a rest of 600 ticks keeps its time",
         {MobileNoteRow(0, 60, 100, 10), MobileMetaRow(600, kMobileTempo, 1000000),
          MobileNoteRow(600, 62, 100, 10)},
         "00 0F 0A C8 00 FF B0 02 58 FF BF 28 00 11 0A C8"},
        {"a rest longer than a long delta holds",
         {MobileNoteRow(0, 60, 100, 10), MobileNoteRow(70000, 62, 100, 10)},
         "00 0F 0A C8 00 FF B0 FF 00 FF B0 12 70 11 0A C8"},
        {"a note of 600 ticks is cut in pieces that overlap by a tick",
         {MobileNoteRow(0, 60, 100, 600)},
         "00 0F FF C8 FE 0F FF C8 FE 0F 5C C8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file = MFMFileOf(MFMSongOf({{0, c.rows}}));
        EXPECT_EQ(MFMTrackEvents(file, 0), c.events);
    }
}

// The end of track comes when the longest note ends, though the notes started after it end sooner.
TEST_F(MFMWriteTest, TheTrackEndsAfterItsLongestNote) {
    const std::vector<uint8_t> file =
        MFMFileOf(MFMSongOf({{0,
                              {MobileNoteRow(0, 60, 100, 200), MobileNoteRow(10, 64, 100, 10),
                               MobileNoteRow(20, 67, 100, 10)}}}));
    EXPECT_EQ(MFMTrackEvents(file, 0), "00 0F C8 C8 0A 13 0A C8 0A 16 0A C8");
    // Read back, the delta bytes of track 0's 4-byte events, the end of track's included, add up to
    // the long note's end.
    const size_t track = kMFMHeaderSize + (size_t{file[12]} << 8 | file[13]);
    const size_t length = size_t{file[track + 6]} << 8 | file[track + 7];
    int64_t end = 0;
    for (size_t at = track + kMFMTrackHeaderSize; at < track + kMFMTrackHeaderSize + length; at += 4)
        end += file[at];
    // The end's own delta is 180, counted from the last start at tick 20. An end set by the last
    // note would make the sum 30.
    EXPECT_EQ(end, 200);
}

// The byte is 60,000,000 / tempo less 20, held to 0 to 255: 218181 is 275 beats a minute, so FF,
// and 3000000 is 20, so 00. Tempo 0 comes out as FF too.
TEST_F(MFMWriteTest, TemposAreHeldToWhatTheByteHolds) {
    struct Case {
        int tempo;
        std::string byte;
    };
    for (const Case& c : std::vector<Case>{
             {500000, "64"}, {999, "FF"}, {0, "FF"}, {218181, "FF"}, {3000000, "00"}, {20000000, "00"}}) {
        SCOPED_TRACE(c.tempo);
        const std::vector<uint8_t> file = MFMFileOf(
            MFMSongOf({{0, {MobileMetaRow(0, kMobileTempo, c.tempo), MobileNoteRow(0, 60, 100, 10)}}}));
        EXPECT_EQ(MFMTrackEvents(file, 0), "00 FF BF " + c.byte + " 00 0F 0A C8");
    }
}

// The track is channel / 4 and the channel bits are channel % 4: channel 5 goes to track 1 with 40
// hex added, which turns code 10 of key 61 into 50.
TEST_F(MFMWriteTest, ChannelsGoToTheTrackOfTheirNumberAndTemposToTrackZero) {
    const std::vector<uint8_t> file = MFMFileOf(MFMSongOf({
        {0, {MobileNoteRow(0, 60, 100, 10), MobileMetaRow(40, kMobileEndOfTrack, 0)}},
        {5,
         {MobileNoteRow(0, 61, 100, 10), MobileMetaRow(20, kMobileTempo, 500000),
          MobileNoteRow(30, 62, 100, 10)}},
        {9, {MobileMetaRow(0, kMobileProgramChange, 5), MobileNoteRow(0, 36, 100, 10)}},
    }));
    // The tempo keeps its time, 20 ticks after the note.
    EXPECT_EQ(MFMTrackEvents(file, 0), "00 0F 0A C8 14 FF BF 64");
    EXPECT_EQ(MFMTrackEvents(file, 1), "00 50 0A C8 1E 51 0A C8");
    // The drum channel's program goes; its notes carry octave code 2.
    EXPECT_EQ(MFMTrackEvents(file, 2), "00 64 0A CA");
    EXPECT_EQ(MFMTrackEvents(file, 3), "");
}

// A drum key up to 62 is its own code: 36 is 24 hex, or 64 with channel 9's bits. The notes
// dropped at 30 and 40 leave their ticks to the one at 50, whose delta is 1E, 30 ticks after tick
// 20.
TEST_F(MFMWriteTest, DrumKeysAboveTheCodeFoldIntoTheirGroupOrGo) {
    const std::vector<uint8_t> file =
        MFMFileOf(MFMSongOf({{9,
                              {MobileNoteRow(0, 36, 100, 10), MobileNoteRow(10, 63, 100, 10),
                               MobileNoteRow(20, 68, 100, 10), MobileNoteRow(30, 70, 100, 10),
                               MobileNoteRow(40, 81, 100, 10), MobileNoteRow(50, 38, 100, 10)}}}));
    // Never code 63 (a bend) and never into the channel bits: 63 and 68 become 62, 70 and 81 go.
    EXPECT_EQ(MFMTrackEvents(file, 2), "00 64 0A CA 0A 7E 0A CA 0A 7E 0A CA 1E 66 0A CA");
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"General Error"});
}

TEST_F(MFMWriteTest, EventsWithoutACodingShowTheErrorOnceAFileAndKeepTheTimes) {
    struct Case {
        const char* what;
        std::vector<test::TrackRow> extras;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"a master volume at full changes nothing and goes silently",
         {MobileMetaRow(0, kMobileMasterVolumeSysEx, 127), MobileMetaRow(5, kMobileMasterVolume, 127)},
         {}},
        {"what the coding cannot hold goes, told once for all the tracks",
         {MobileMetaRow(0, kMobileLoopMarker, kMobileLoopStart), MobileMetaRow(5, kMobileExpression, 90),
          MobileMetaRow(5, kMobileMasterVolumeSysEx, 100), MobileMetaRow(10, kMobileMasterVolume, 90),
          MobileMetaRow(10, kMobileDrumMark, 0), MobileMetaRow(15, kMobileLoopMarker, kMobileLoopStop)},
         {"General Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        auto voice = [&c](int key) {
            std::vector<test::TrackRow> rows = c.extras;
            // The rows must stay in time order: this note at 0, the extras from 0 to 15, then the
            // note at 20. That note's delta of 14 hex shows that the ticks of dropped extras are
            // kept.
            rows.insert(rows.begin(), MobileNoteRow(0, key, 100, 10));
            rows.push_back(MobileNoteRow(20, key + 2, 100, 10));
            return rows;
        };
        // The drum mark has been read into the kind, and goes too.
        const std::vector<test::TrackRow> drums = {MobileMetaRow(0, kMobileDrumMark, kMobileDrumMarkValue),
                                                   MobileNoteRow(0, 36, 100, 10)};
        // Two voices carry the same extras, so a message for each track would show up as a second
        // text.
        const std::vector<uint8_t> file = MFMFileOf(MFMSongOf({{0, voice(60)}, {5, voice(64)}, {9, drums}}));
        EXPECT_EQ(MFMTrackEvents(file, 0), "00 0F 0A C8 14 11 0A C8");
        EXPECT_EQ(MFMTrackEvents(file, 1), "00 53 0A C8 14 55 0A C8");
        EXPECT_EQ(MFMTrackEvents(file, 2), "00 64 0A CA");
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

TEST_F(MFMWriteTest, ASongLargerThanTheImageMakesNoFile) {
    // Four bytes a note: 90,000 notes do not fit 327,680 bytes.
    std::vector<test::TrackRow> rows;
    // Starts 4 ticks apart keep the deltas within a byte, so no long ones are needed and the notes
    // alone come to 360,000 bytes.
    for (int i = 0; i < 90000; ++i)
        rows.push_back(MobileNoteRow(int64_t{i} * 4, 60 + i % 12, 100, 2));
    // The steps are taken here one by one because MFMFileOf drops the result of Serialize.
    MFMData file;
    file.FromMobileData(MFMSongOf({{0, rows}}));
    file.SplitLongDeltas();
    EXPECT_EQ(file.Serialize(), 0);
    EXPECT_TRUE(file.Image().empty());
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"General Error"});
}

} // namespace
} // namespace zep
