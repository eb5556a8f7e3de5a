/*
 * Checks one voice of a mobile song: cutting, inserting, removing, counting and copying its
 * events. Events hold deltas, while the tests write and read rows with absolute ticks, so an edit
 * that loses or doubles time shows up as a moved row. Return values tell whether a call was
 * carried out, and messages are read from the platform, which is new for each test.
 */
#include "convert/mobile/MobileChanelData.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;
using test::VoiceOf;
using test::VoiceRows;

class MobileChanelDataTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

// The slice counts ticks from its start: the note at 700 lands at 700 - 384 = 316 and keeps 768 -
// 700 = 68 ticks. Settings from before the range move to tick 0, but the note at 100 is left out
// though it sounds until 400. An event on the range's end, like the note at 768, is outside. The
// added end lies at the last event's tick, 316, not at 384.
TEST_F(MobileChanelDataTest, ASliceKeepsTheRangeWithTheSettingsBeforeItAndAnEnd) {
    MobileChanelData voice = VoiceOf({MobileMetaRow(0, kMobileKindMark, 0), MobileNoteRow(100, 60, 90, 300),
                                      MobileMetaRow(200, kMobileVolume, 80), MobileNoteRow(700, 62, 90, 200),
                                      MobileNoteRow(768, 64, 90, 10), MobileNoteRow(900, 65, 90, 10),
                                      MobileMetaRow(1000, kMobileEndOfTrack, 0)},
                                     7, kMobileChannelMelody);
    voice.used = 0;
    MobileChanelData slice = MobileChanelData::Slice(voice, 384, 768);
    // The note at 700 is the first event in the range: delta 316, cut to end at 768.
    EXPECT_EQ(
        VoiceRows(slice),
        (std::vector<TrackRow>{MobileMetaRow(0, kMobileKindMark, 0), MobileMetaRow(0, kMobileVolume, 80),
                               MobileNoteRow(316, 62, 90, 68), MobileMetaRow(316, kMobileEndOfTrack, 0)}));
    EXPECT_EQ(slice.Event(2).delta, 316);
    EXPECT_EQ(slice.index, 7);
    EXPECT_EQ(slice.used, 0);
    EXPECT_EQ(voice.EventCount(), 7);

    // An end meta on the range's end is kept at its time.
    MobileChanelData ending =
        VoiceOf({MobileNoteRow(0, 60, 90, 50), MobileMetaRow(96, kMobileEndOfTrack, 3)});
    // Unlike a note there, the end meta at 96 stays with its value, and no second end is added.
    EXPECT_EQ(VoiceRows(MobileChanelData::Slice(ending, 0, 96)),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 90, 50), MobileMetaRow(96, kMobileEndOfTrack, 3)}));
}

// A tempo put between two events splits the delta of the later one, so the marker stays at 192
// when a tempo goes in at 100. At 192 the marker is the first event to reach the tick, and the
// tempo steps behind it.
TEST_F(MobileChanelDataTest, TemposGoInFrontOfTheEventThatReachesTheirTickButBehindALoopStart) {
    MobileChanelData voice =
        VoiceOf({MobileNoteRow(0, 60, 90, 96), MobileMetaRow(192, kMobileLoopMarker, 0),
                 MobileNoteRow(192, 62, 90, 96), MobileMetaRow(400, kMobileEndOfTrack, 0)});
    EXPECT_EQ(voice.InsertTempoAt(100, 400000), 1);
    EXPECT_EQ(voice.InsertTempoAt(192, 300000), 1);
    // Tick 500 lies past the end at 400: the call answers 1, yet no tempo is added.
    EXPECT_EQ(voice.InsertTempoAt(500, 200000), 1);
    EXPECT_EQ(VoiceRows(voice),
              (std::vector<TrackRow>{MobileNoteRow(0, 60, 90, 96), MobileMetaRow(100, kMobileTempo, 400000),
                                     MobileMetaRow(192, kMobileLoopMarker, 0),
                                     MobileMetaRow(192, kMobileTempo, 300000), MobileNoteRow(192, 62, 90, 96),
                                     MobileMetaRow(400, kMobileEndOfTrack, 0)}));
}

TEST_F(MobileChanelDataTest, CountsWhatSoundsTogetherTheNotesAndTheMeasures) {
    // The second strike of key 60 replaces its end, so the key stops at 30 instead of 100. At tick
    // 50 only 64 and 67 sound; with the first end kept there would be three.
    MobileChanelData voice =
        VoiceOf({MobileNoteRow(0, 60, 90, 100), MobileNoteRow(10, 64, 90, 100), MobileNoteRow(20, 60, 90, 10),
                 MobileNoteRow(50, 67, 90, 10), MobileNoteRow(200, 72, 90, 185)});
    // A key struck again while it sounds counts once.
    EXPECT_EQ(voice.MaxPolyphony(), 2);
    EXPECT_EQ(
        VoiceOf({MobileNoteRow(0, 60, 90, 10), MobileNoteRow(0, 64, 90, 10), MobileNoteRow(5, 67, 90, 10)})
            .MaxPolyphony(),
        3);
    EXPECT_EQ(voice.DistinctNotes(), 4);
    // The last note starts at the voice's end, so its length counts: 385 ticks.
    EXPECT_EQ(voice.MeasureCount(384), 2);
    // A note ending just on the bar line opens no further measure, while an event lying on the
    // line, like the end meta at 384 below, counts into the next one.
    EXPECT_EQ(voice.MeasureCount(385), 1);
    EXPECT_EQ(VoiceOf({MobileMetaRow(384, kMobileEndOfTrack, 0)}).MeasureCount(384), 2);
    EXPECT_EQ(MobileChanelData().MeasureCount(384), 0);
    EXPECT_EQ(voice.MaxVelocity(), 90);
    // 90 * 1.5 is 135 and is held to 127. The next scaling starts from the held value: 127 * 0.5
    // is 63.5, cut to 63.
    voice.ScaleVelocities(1.5);
    EXPECT_EQ(voice.MaxVelocity(), 127);
    voice.ScaleVelocities(0.5);
    EXPECT_EQ(voice.Event(0).velocity, 63);
}

TEST_F(MobileChanelDataTest, TheLastNoteCanBeMadeToLastToNow) {
    MobileChanelData voice = VoiceOf({MobileNoteRow(0, 60, 90, 500), MobileMetaRow(30, kMobileVolume, 80),
                                      MobileMetaRow(40, kMobilePan, 10)});
    // The new length runs from the note to the voice's last event and 25 ticks on: 40 + 25 = 65,
    // whatever the old length was.
    voice.SetLastNoteLength(25);
    EXPECT_EQ(voice.Event(0).duration, 65);
    EXPECT_EQ(voice.FirstNoteIndex(1), 0);
    EXPECT_EQ(VoiceOf({MobileMetaRow(0, kMobileVolume, 1)}).FirstNoteIndex(1), -1);
    EXPECT_EQ(voice.FirstNoteIndex(0), -1);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"MobileChanelDataで内部エラーが発生しました。"});
}

// Each removed event adds its delta to the one behind it, so the volume is still at 50 when the
// four in front are gone. By the time RemoveAt runs, index 0 is the note at 40.
TEST_F(MobileChanelDataTest, RemovalsPassTheirTimeOnAndCopiesAskAgain) {
    MobileChanelData voice = VoiceOf({MobileNoteRow(10, 60, 90, 0), MobileMetaRow(20, kMobileTempo, 1),
                                      MobileMetaRow(30, kMobileBendRange, 2), MobileNoteRow(40, 62, 90, 5),
                                      MobileMetaRow(50, kMobileVolume, 3)});
    voice.RemoveEmptyNotes();
    voice.RemoveTempos();
    voice.RemovePitchBendRanges();
    voice.RemoveAt(0);
    EXPECT_EQ(VoiceRows(voice), (std::vector<TrackRow>{MobileMetaRow(50, kMobileVolume, 3)}));
    EXPECT_EQ(voice.FindMeta(kMobileVolume), 3);
    EXPECT_EQ(voice.SetMeta(kMobileVolume, 9), 1);
    // Setting a meta the voice lacks answers 0 and adds nothing.
    EXPECT_EQ(voice.SetMeta(kMobilePan, 9), 0);
    EXPECT_EQ(voice.FindMeta(kMobilePan), -1);

    voice.volumeAnswer = kAnswerKeep;
    voice.used = 0;
    MobileChanelData copy(voice);
    // A copy forgets the answer given for the original, but keeps the used flag and the events.
    EXPECT_EQ(copy.volumeAnswer, kAnswerNotAsked);
    EXPECT_EQ(copy.used, 0);
    EXPECT_EQ(VoiceRows(copy), VoiceRows(voice));
    MobileChanelData assigned;
    EXPECT_EQ(assigned.AssignFrom(voice), 1);
    EXPECT_EQ(VoiceRows(assigned), VoiceRows(voice));
}

// InsertMeta puts the pan in front of key 62, which makes the pan event 1; the volume then goes
// behind that. An index past the end, 99 here, appends.
TEST_F(MobileChanelDataTest, InsertsInFrontOrBehindTheIndex) {
    MobileChanelData voice = VoiceOf({MobileNoteRow(0, 60, 90, 5), MobileNoteRow(10, 62, 90, 5)});
    voice.InsertMeta(1, 0, kMobilePan, 1);
    voice.InsertEventAt(1, kInsertBehind, MobileMeta(0, kMobileVolume, 2));
    voice.InsertEventAt(99, kInsertInFront, MobileMeta(0, kMobileEndOfTrack, 0));
    std::vector<int> codes;
    for (const TrackRow& row : VoiceRows(voice))
        codes.push_back(row.type == kEventNote ? row.note : row.subType);
    EXPECT_EQ(codes, (std::vector<int>{60, kMobilePan, kMobileVolume, 62, kMobileEndOfTrack}));
}

// At the limit both appending and inserting answer 0, leave the count as it is and show one
// message a call. A key out of range is milder: the message comes, but the note is stored and the
// answer is 1.
TEST_F(MobileChanelDataTest, AFullVoiceRefusesTheNextEventWithItsMessage) {
    MobileChanelData voice;
    for (int i = 0; i < kMaxMobileEvents; ++i)
        ASSERT_EQ(voice.AppendNote(1, 60, 1, 90), 1);
    EXPECT_TRUE(platform.messages.Texts().empty());
    EXPECT_EQ(voice.AppendNote(1, 60, 1, 90), 0);
    EXPECT_EQ(voice.AppendMeta(0, kMobileVolume, 1), 0);
    EXPECT_EQ(voice.InsertTempoAt(0, 500000), 0);
    EXPECT_EQ(voice.EventCount(), kMaxMobileEvents);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>(3, "MobileChanelDataでエラーが発生しました。"));

    // A note outside the MIDI range goes in after the message.
    MobileChanelData other;
    platform.messages.Clear();
    EXPECT_EQ(other.AppendNote(0, 128, 1, 90), 1);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"MobileChanelDataでエラーが発生しました。"});
}

} // namespace
} // namespace zep
