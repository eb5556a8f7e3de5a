/*
 * Builds small tracks in memory, runs note, part and song effects on them in place, and checks the
 * rows, counts and messages that result. The single-note effects take an event index and return
 * how many events they inserted, so a test that goes on in the same track must shift its index by
 * that count. The part effects take their settings from the global CurrentStyle or as arguments.
 * Where chance plays a part, several tests call SeedRandom first, so that a failing seed can be
 * run again.
 */
#include "compose/shared/TrackEffects.h"
#include "music/common/Random.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/PitchBendThinning.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::BendRow;
using test::ControlRow;
using test::EndRow;
using test::MakeTrack;
using test::NoteRow;
using test::ProgramRow;
using test::RowsOfType;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

// Both members are built anew for each test and destroyed in reverse order, so the state guard
// goes before the platform it was built after.
class TrackEffectsTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
    test::ComposeStateGuard state;
};

// Program numbers count from 0, as they are stored in a MIDI program change.
constexpr int kPiano = 0;
constexpr int kHarpsichord = 6;
constexpr int kTrumpet = 56;

// A program, then notes of the given durations, each in a slot of `slot` ticks.
MidiTrackData Part(int program, std::initializer_list<int> durations, int slot = 96) {
    // The program takes index 0, so the notes start at index 1, which is the index the single-note
    // tests pass first.
    std::vector<TrackRow> rows{ProgramRow(0, 1, program)};
    int64_t tick = 0;
    int note = 60;
    for (int duration : durations) {
        rows.push_back(NoteRow(tick, 1, note++, 64, duration));
        tick += slot;
    }
    // The end lies 288 ticks after the last slot: two slots of 96 put it at 192 + 288 = 480, which
    // is the end tick several tests expect.
    rows.push_back(EndRow(tick + 288));
    return MakeTrack(kTrackStateNotes, rows);
}

TEST_F(TrackEffectsTest, ScoopIsAGraceNoteOnKeyboardsAndABendElsewhere) {
    MidiTrackData piano = Part(kPiano, {93, 93});
    // One event is added: a 3-tick note a semitone lower takes tick 0 and the main note moves to
    // tick 4 with its duration unchanged. The next note must stay at 96.
    EXPECT_EQ(piano.ScoopNote(1, 9), 1);
    EXPECT_THAT(RowsOfType(piano, kEventNote),
                ElementsAre(NoteRow(0, 1, 59, 64, 3), NoteRow(4, 1, 60, 64, 93), NoteRow(96, 1, 61, 64, 93)));
    // Index 2 is now the delayed main note, because the grace note took index 1.
    EXPECT_EQ(piano.ScoopNote(2, 7), 0); // too short for a grace note

    MidiTrackData trumpet = Part(kTrumpet, {93, 93});
    // Two bends are added behind the note, one below the centre at its start and one back at the
    // centre (64, 0) after the 9 ticks of the scoop. They move the second note from index 2 to
    // index 4, which the next call relies on.
    EXPECT_EQ(trumpet.ScoopNote(1, 9), 2);
    EXPECT_THAT(TrackRows(trumpet),
                ElementsAre(ProgramRow(0, 1, kTrumpet), NoteRow(0, 1, 60, 64, 93), BendRow(0, 1, 58, 68),
                            BendRow(9, 1, 64, 0), NoteRow(96, 1, 61, 64, 93), EndRow(480)));
    // The End of Track names no program, so the last note takes the grace note.
    EXPECT_EQ(trumpet.ScoopNote(4, 9), 1);
    // Not when the next event is nearer than the scoop.
    MidiTrackData close = Part(kTrumpet, {93, 93}, 6);
    // The next event is 6 ticks away and the scoop needs 9, so nothing is inserted.
    EXPECT_EQ(close.ScoopNote(1, 9), 0);
}

TEST_F(TrackEffectsTest, SplitFollowsTheDistanceToTheNextEvent) {
    MidiTrackData track = Part(kPiano, {96, 96}, 99);
    // 99 ticks to the next event hold four whole steps of 24, so the note becomes four and three
    // events are added. The pieces start at 0, 24, 48 and 72, and the 3 ticks left over do not
    // move the next note from 99.
    EXPECT_EQ(track.SplitNote(1, 24), 3);
    EXPECT_THAT(RowsOfType(track, kEventNote),
                ElementsAre(NoteRow(0, 1, 60, 64, 19), NoteRow(24, 1, 60, 64, 19), NoteRow(48, 1, 60, 64, 19),
                            NoteRow(72, 1, 60, 64, 19), NoteRow(99, 1, 61, 64, 96)));
    // A note nearer to the next event than one step is left whole.
    MidiTrackData close = Part(kPiano, {20, 20}, 20);
    EXPECT_EQ(close.SplitNote(1, 24), 0);
    EXPECT_THAT(RowsOfType(close, kEventNote),
                ElementsAre(NoteRow(0, 1, 60, 64, 20), NoteRow(20, 1, 61, 64, 20)));
    // A step of zero is accepted and adds nothing.
    EXPECT_EQ(close.SplitNote(1, 0), 0);
}

TEST_F(TrackEffectsTest, ShapesKeepEveryLaterEventInItsPlace) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // The seed is set once for all ten tracks of this round, so the draws for a later slot or
        // program depend on the tracks before it. To repeat a failure, run the whole round.
        SeedRandom(seed);
        // Slots of 108 and 132 ticks leave too little room for a bend every 8 ticks of the note.
        for (int slot : {30, 96, 108, 132, 200}) {
            for (int program : {kPiano, kTrumpet}) {
                MidiTrackData track = Part(program, {slot - 3, slot - 3, slot - 3}, slot);
                int i = 1;
                // Each call returns the number of events it inserted, so one more than that leads
                // from the treated note to the next original one.
                i += 1 + track.ShakeNote(i);
                i += 1 + track.VibratoNote(i);
                track.ShakeHeadNote(i);
                std::vector<TrackRow> notes = RowsOfType(track, kEventNote);
                SCOPED_TRACE(::testing::Message()
                             << "seed " << seed << " slot " << slot << " program " << program);
                // An event inserted beyond the one that follows it would show up as a negative
                // delta.
                for (int delta : test::Deltas(track))
                    ASSERT_GE(delta, 0);
                ASSERT_FALSE(notes.empty());
                // The third note starts after two slots and has pitch 60 + 2 = 62; finding it
                // there shows that the inserted events took their time from the gaps and did not
                // push it back.
                EXPECT_EQ(notes.back().tick, 2 * slot);
                EXPECT_EQ(notes.back().note, 62);
                EXPECT_EQ(TrackRows(track).back(), EndRow(3 * slot + 288));
            }
        }
    }
}

TEST_F(TrackEffectsTest, ShakeHeadOnAKeyboardChangesOnlyTheVelocities) {
    // The index must match the part number given to ApplyPartEffects below, which looks its effect
    // up by it.
    CurrentStyle.partParams[4].effect = kEffectShakeHead;
    MidiTrackData track = Part(kHarpsichord, {93, 45, 189, 93});
    std::vector<TrackRow> before = TrackRows(track);
    ApplyPartEffects(track, 4);
    std::vector<TrackRow> after = TrackRows(track);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // For a note, value is the velocity. Copying the old one over leaves tick, channel, pitch
        // and duration to be compared.
        after[i].value = before[i].value;
        EXPECT_EQ(after[i], before[i]) << i;
    }
}

TEST_F(TrackEffectsTest, LongPipeAndFormantQuestionIsAskedOnceAndCancelClearsTheCodes) {
    CurrentStyle.partParams[1].ornament = kEffectLongPipe;
    CurrentStyle.partParams[1].effect = kEffectFormant;
    // Answer 2 is the cancel: both codes are set to 0 and the track stays as it was.
    platform.messages.ScriptAnswer(2);
    MidiTrackData track = Part(kPiano, {93});
    std::vector<TrackRow> before = TrackRows(track);
    ApplyMelodyEffects(1, track);
    EXPECT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(CurrentStyle.partParams[1].ornament, 0);
    EXPECT_EQ(CurrentStyle.partParams[1].effect, 0);
    EXPECT_EQ(TrackRows(track), before);

    // With the ornament already cleared, this effect stands alone and asks nothing, so the message
    // count stays at 1 while events are added.
    CurrentStyle.partParams[1].effect = kEffectSilen;
    ApplyMelodyEffects(1, track);
    EXPECT_EQ(platform.messages.Count(), 1u);
    EXPECT_GT(track.EventCount(), static_cast<int>(before.size()));
}

TEST_F(TrackEffectsTest, SilenChainsShortNotesRisingBySemitones) {
    MidiTrackData track = MakeTrack(kTrackStateNotes, {NoteRow(0, 1, 60, 64, 17), NoteRow(20, 1, 70, 64, 17),
                                                       NoteRow(22, 1, 72, 64, 1), EndRow(30)});
    // The chain is set by the distance to the next event, not by the note's duration: one note of
    // 2 ticks every 4 ticks, both ends included. 20 ticks give 20 / 4 + 1 = 6 notes, 2 ticks give
    // one, and the last note, though 1 tick long, gets 8 / 4 + 1 = 3. The pitch is played twice
    // before it starts to rise.
    ApplySilen(1, track);
    EXPECT_THAT(RowsOfType(track, kEventNote),
                ElementsAre(NoteRow(0, 1, 60, 64, 2), NoteRow(4, 1, 60, 64, 2), NoteRow(8, 1, 61, 64, 2),
                            NoteRow(12, 1, 62, 64, 2), NoteRow(16, 1, 63, 64, 2), NoteRow(20, 1, 64, 64, 2),
                            NoteRow(20, 1, 70, 64, 2), NoteRow(22, 1, 72, 64, 2), NoteRow(26, 1, 72, 64, 2),
                            NoteRow(30, 1, 73, 64, 2)));
}

TEST_F(TrackEffectsTest, FormantSweepsBrightnessThroughTheNotes) {
    SeedRandom(3);
    MidiTrackData track = Part(kPiano, {40, 40});
    // Each note is stretched to one tick before the next event: 96 - 0 - 1 = 95 and 480 - 96 - 1 =
    // 383.
    ApplyFormant(1, track);
    std::vector<TrackRow> notes = RowsOfType(track, kEventNote);
    // Legato up to the next event, the End of Track included.
    EXPECT_THAT(notes, ElementsAre(NoteRow(0, 1, 60, 64, 95), NoteRow(96, 1, 61, 64, 383)));
    // Controller 74 is brightness; the sweep starts at the middle value 64 and keeps between 43
    // and 80.
    std::vector<TrackRow> sweep = RowsOfType(track, kEventControlChange);
    ASSERT_GT(sweep.size(), 10u);
    EXPECT_EQ(sweep[0].value, 64);
    for (const TrackRow& row : sweep)
        EXPECT_TRUE(row.subType == 74 && row.value >= 43 && row.value <= 80);
    EXPECT_EQ(TrackRows(track).back(), EndRow(480));
}

TEST_F(TrackEffectsTest, YodelLeapsNoHigherThanTheHighestNote) {
    ScaleString scale("xxxx909099090909");
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        MidiTrackData track = Part(kTrumpet, {189, 189}, 192);
        ApplyYodel(track, 50, 66, scale);
        for (const TrackRow& row : RowsOfType(track, kEventNote))
            ASSERT_TRUE(row.note <= 66 || row.note == 60 || row.note == 61 || row.note == 73) << row.note;
        // Two slots of 192 and the 288 ticks of tail give 672, so the leaps must not lengthen the
        // track.
        EXPECT_EQ(TrackRows(track).back(), EndRow(672));
        // The count the track keeps must agree with the rows read back from it after the edits.
        EXPECT_EQ(track.EventCount(), static_cast<int>(TrackRows(track).size()));
    }
}

struct ClashCase {
    int pitch;
    bool removed;
};

TEST_F(TrackEffectsTest, ClashesOfTheLowerPartAreRemoved) {
    // Against the melody's 60, a distance of 1, 2, 11 or 13 semitones up or down counts as a
    // clash, while the unison, the third at 64 and the octave at 72 do not.
    const ClashCase cases[] = {{61, true}, {62, true}, {71, true},  {73, true},  {59, true}, {58, true},
                               {49, true}, {47, true}, {60, false}, {64, false}, {72, false}};
    for (const ClashCase& c : cases) {
        // The channel-4 note comes first in its tick and is still tested against the melody.
        MidiF0Data song = MidiF0Data::FromTrack(
            MakeTrack(kTrackStateNotes,
                      {NoteRow(0, 4, 40, 64, 48), NoteRow(96, 4, c.pitch, 64, 48), NoteRow(96, 1, 60, 64, 93),
                       NoteRow(120, 4, c.pitch, 64, 20), NoteRow(200, 4, c.pitch, 64, 20), EndRow(300)}),
            96);
        // The melody note sounds from 96 to 189, so the clashing notes at 96 and 120 go, and those
        // at 0 and 200 stay whatever their pitch.
        RemoveClashes(song, 1, 4);
        EXPECT_EQ(song.state, kTrackStateNotes);
        std::vector<TrackRow> notes = RowsOfType(*song.track, kEventNote);
        SCOPED_TRACE(c.pitch);
        if (c.removed)
            EXPECT_THAT(notes, ElementsAre(NoteRow(0, 4, 40, 64, 48), NoteRow(96, 1, 60, 64, 93),
                                           NoteRow(200, 4, c.pitch, 64, 20)));
        else
            EXPECT_EQ(notes.size(), 5u);
        EXPECT_EQ(TrackRows(*song.track).back(), EndRow(300));
    }
    // Neighbours at the edges of the note range are looked up inside it only.
    MidiF0Data edges = MidiF0Data::FromTrack(
        MakeTrack(kTrackStateNotes,
                  {NoteRow(0, 1, 0, 64, 50), NoteRow(0, 1, 127, 64, 50), NoteRow(10, 4, 126, 64, 10),
                   NoteRow(10, 4, 1, 64, 10), NoteRow(20, 4, 115, 64, 10), EndRow(100)}),
        96);
    // The notes 126 and 1 are a semitone from the held 127 and 0 and are removed; 115 is an octave
    // below 127 and stays. With the two melody notes that leaves three.
    RemoveClashes(edges, 1, 4);
    EXPECT_EQ(RowsOfType(*edges.track, kEventNote).size(), 3u);
}

TEST_F(TrackEffectsTest, ThinningDropsBendsThatChangeNothing) {
    MidiTrackData track =
        MakeTrack(kTrackStateNotes,
                  {BendRow(0, 1, 60), BendRow(10, 1, 62), BendRow(20, 1, 64), NoteRow(30, 1, 60, 64, 20),
                   BendRow(40, 1, 64), BendRow(50, 1, 64), BendRow(60, 1, 70), EndRow(100)});
    // The result is not a count of the dropped bends: three go, the 62 at tick 10 and the repeated
    // 64s at 40 and 50.
    EXPECT_EQ(ThinPitchBends(track), 1);
    EXPECT_THAT(TrackRows(track), ElementsAre(BendRow(0, 1, 60), BendRow(20, 1, 64),
                                              NoteRow(30, 1, 60, 64, 20), BendRow(60, 1, 70), EndRow(100)));
    EXPECT_EQ(track.state, kTrackStateNotes);
}

TEST_F(TrackEffectsTest, OctaveDoublingNeedsNotes) {
    // A track in the on/off state is refused with this message; the doubling works on the notes
    // state.
    MidiTrackData onOff = MidiTrackData::WithState(kTrackStateOnOff);
    onOff.DoubleOctaveUp();
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("MidiF1TrackDataでエラーが発生しました。"));
}

} // namespace
} // namespace zep
