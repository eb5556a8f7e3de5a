/*
 * Turns short lists of part events into MIDI tracks and compares the result row by row. ListOf
 * puts a chord in front of the notes, Render passes the list through RenderPartTrack for one
 * channel, and RowsOfType picks out the events of one type with their ticks counted from the start
 * of the track. Rendering empties the list, so each pass needs a new one. The style, the mixer and
 * the settings are global and are read during rendering, so a test sets them before it calls
 * Render. The last test runs ornaments and effects over random lists and checks only rules that
 * hold for a valid track.
 */
#include "compose/melody/RenderPartTrack.h"
#include "compose/melody/Ornaments.h"
#include "compose/shared/TrackEffects.h"
#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "music/midi/MetaTypes.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::EndRow;
using test::NoteRow;
using test::RowsOfType;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class RenderPartTrackTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
    test::ComposeStateGuard state;

    // Takes the list by reference because rendering uses it up: it comes back empty.
    MelodicPartTrack Render(PartEventList& list, int channel = 1) {
        MelodicPartTrack track(kTrackStateNotes);
        RenderPartTrack(list, track, channel);
        return track;
    }
};

void AddChordEvent(PartEventList& list, const char* chord, int length) {
    PartEvent event;
    event.length = length;
    event.kind = kPartEventChord;
    event.chordCode = ChordCode(chord);
    list.AddCopy(event);
}

PartEventList ListOf(std::initializer_list<std::pair<int, int>> notes, const char* chord = "CMPS",
                     int chordLength = 384) {
    PartEventList list;
    // The chord comes first so that it is in force for the notes after it. It takes no time of its
    // own: the first note still starts at tick 0.
    AddChordEvent(list, chord, chordLength);
    for (auto [length, note] : notes)
        list.AddNote(length, note);
    return list;
}

TEST_F(RenderPartTrackTest, OneNoteBecomesAFinishedTrack) {
    PartEventList list = ListOf({{96, 60}});
    MelodicPartTrack track = Render(list);
    // A plain note sounds 3 ticks less than its slot, 93 of 96. The last note of a list has
    // velocity 48, the ones before it 64.
    EXPECT_THAT(RowsOfType(track, kEventNote), ElementsAre(NoteRow(0, 1, 60, 48, 93)));
    // End of Track stands 384 ticks after the start of the last note, here 0 + 384.
    EXPECT_EQ(TrackRows(track).back(), EndRow(384));
    EXPECT_TRUE(list.Empty());
    // Set-up first: bank, program, volume, bend range, then the melody's pan.
    EXPECT_EQ(track.Event(0).type, kEventControlChange);
    EXPECT_EQ(RowsOfType(track, kEventProgramChange).size(), 1u);
    // Counted from the end: End of Track, the single note, then the pan. The index holds only for
    // a list of one note.
    EXPECT_TRUE(IsControlOf(track.Event(track.EventCount() - 3), kControlPan));
}

TEST_F(RenderPartTrackTest, NotesAndRestsKeepTheirSlots) {
    // Pitch 5 makes no sound, just like 0, but both still take up their 48 ticks. So the second
    // note starts at 96 + 48 = 144 and the third at 144 + 96 + 48 = 288.
    PartEventList list = ListOf({{96, 60}, {48, 0}, {96, 62}, {48, 5}, {96, 64}});
    MelodicPartTrack track = Render(list);
    EXPECT_THAT(
        RowsOfType(track, kEventNote),
        ElementsAre(NoteRow(0, 1, 60, 64, 93), NoteRow(144, 1, 62, 64, 93), NoteRow(288, 1, 64, 48, 93)));
    EXPECT_EQ(TrackRows(track).back(), EndRow(288 + 384));
}

TEST_F(RenderPartTrackTest, TheSetUpBarDelaysTheFirstNote) {
    AppSettings.StartAtSecondBar = 1;
    // The delay is one bar of the style's meter, 288 ticks here, and not a fixed 384.
    CurrentStyle.meter = 1;
    PartEventList list = ListOf({{96, 60}});
    EXPECT_THAT(RowsOfType(Render(list), kEventNote), ElementsAre(NoteRow(288, 1, 60, 48, 93)));
}

TEST_F(RenderPartTrackTest, ANoteLongerThanABarIsWrittenWholeAndTheListGoesOn) {
    // 480 is more than a bar of 384. The note stays in one piece of 477 ticks and the next one
    // starts at 96 + 480 = 576.
    PartEventList list = ListOf({{96, 60}, {480, 67}, {96, 60}}, "CMPS", 672);
    MelodicPartTrack track = Render(list);
    EXPECT_THAT(
        RowsOfType(track, kEventNote),
        ElementsAre(NoteRow(0, 1, 60, 64, 93), NoteRow(96, 1, 67, 64, 477), NoteRow(576, 1, 60, 48, 93)));
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(RenderPartTrackTest, CrazyTrillOnAnEighth) {
    CurrentStyle.partParams[1].ornament = kOrnamentCrazyTrill;
    // The eighth is split into 48 / 12 = 4 strokes that start a semitone below and end on the
    // written 60. Each sounds 9 of its 12 ticks. The quarter after it stays plain.
    PartEventList list = ListOf({{48, 60}, {96, 62}});
    EXPECT_THAT(RowsOfType(Render(list), kEventNote),
                ElementsAre(NoteRow(0, 1, 59, 64, 9), NoteRow(12, 1, 60, 64, 9), NoteRow(24, 1, 59, 64, 9),
                            NoteRow(36, 1, 60, 64, 9), NoteRow(48, 1, 62, 48, 93)));
}

TEST_F(RenderPartTrackTest, ClassicalTrillLateInTheChordResolvesOnTheNextEvent) {
    CurrentStyle.partParams[1].ornament = kOrnamentClassical;
    PartEventList list = ListOf({{96, 64}, {96, 67}, {96, 60}, {48, 71}});
    MelodicPartTrack track = Render(list);
    std::vector<TrackRow> notes = RowsOfType(track, kEventNote);
    // Two plain notes, eight strokes for the quarter at 192, and the note the trill resolves to.
    ASSERT_EQ(notes.size(), 11u);
    // The last two strokes, 57 and 59, lead up to the 60 at 288.
    const int trill[] = {59, 60, 59, 60, 59, 60, 57, 59};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(notes[static_cast<size_t>(2 + k)], NoteRow(192 + 12 * k, 1, trill[k], 64, 9)) << k;
    // The B after the trill sounds as C.
    EXPECT_EQ(notes.back(), NoteRow(288, 1, 60, 48, 45));

    // Other channels play the notes plainly.
    PartEventList obligato = ListOf({{96, 64}, {96, 67}, {96, 60}, {96, 71}});
    MelodicPartTrack plain = Render(obligato, 4);
    EXPECT_EQ(RowsOfType(plain, kEventNote).size(), 4u);
}

TEST_F(RenderPartTrackTest, MelodyOctaveDoublingAndPanOfTheDoubledMelody) {
    CurrentStyle.partOctave[1] = 1;
    // 115 + 12 is 127, the highest MIDI note, so it is doubled. 116 + 12 would be 128, so that
    // note stays single.
    PartEventList list = ListOf({{96, 115}, {96, 116}});
    EXPECT_THAT(
        RowsOfType(Render(list), kEventNote),
        ElementsAre(NoteRow(0, 1, 115, 64, 93), NoteRow(0, 1, 127, 64, 93), NoteRow(96, 1, 116, 48, 93)));

    CurrentStyle.partOctave[1] = -1;
    PartEventList again = ListOf({{96, 60}});
    EXPECT_EQ(RowsOfType(Render(again), kEventNote).size(), 1u);

    CurrentStyle.partMixer[1].panpot = 100;
    CurrentStyle.partMixer[1].delay = 5;
    PartEventList doubled = ListOf({{96, 60}});
    // With a panpot of 100 and a delay set, the track still holds one pan only, and its value is
    // 12.
    MelodicPartTrack track = Render(doubled);
    std::vector<int> pans;
    for (const TrackRow& row : RowsOfType(track, kEventControlChange))
        if (row.subType == kControlPan)
            pans.push_back(row.value);
    EXPECT_THAT(pans, ElementsAre(12));
}

TEST_F(RenderPartTrackTest, SecondVoiceSharesTheMelodyProgram) {
    CurrentStyle.partVoice[1] = 139; // a group: drawn once, for the melody
    PartEventList melody = ListOf({{96, 60}});
    // The melody has to be rendered before the second voice, which takes over the program drawn
    // here. That program depends on the draw, so the check compares the two tracks and names no
    // number.
    MelodicPartTrack first = Render(melody);
    PartEventList second = ListOf({{96, 64}});
    MelodicPartTrack voice = Render(second, 6);
    ASSERT_EQ(RowsOfType(voice, kEventProgramChange).size(), 1u);
    EXPECT_EQ(RowsOfType(voice, kEventProgramChange)[0].value,
              RowsOfType(first, kEventProgramChange)[0].value);
    EXPECT_EQ(RowsOfType(voice, kEventProgramChange)[0].channel, 6);
}

TEST_F(RenderPartTrackTest, AnUnknownChannelShowsMessage40AndStillWritesTheNotes) {
    PartEventList list = ListOf({{96, 60}});
    MelodicPartTrack track = Render(list, 3);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("track information error!"));
    // All rows are compared, not only the notes: without a known channel no set-up events are
    // written.
    EXPECT_THAT(TrackRows(track), ElementsAre(NoteRow(0, 3, 60, 48, 93), EndRow(384)));
}

TEST_F(RenderPartTrackTest, StrongToneWalksStopWithinAnOctave) {
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx000000000000");
    // With no 9 in the scale the walk has nothing to pass and gives the direct neighbour. With
    // one, the walk from 62 goes past 60 on the way down and past 72 on the way up, and ends a
    // semitone beyond, at 59 and 73.
    EXPECT_EQ(StepPastStrongTone(60, -1), 59);
    EXPECT_EQ(StepPastStrongTone(60, 1), 61);
    CurrentStyle.SetOwnScale("xxxx900000000000");
    EXPECT_EQ(StepPastStrongTone(62, -1), 59);
    EXPECT_EQ(StepPastStrongTone(62, 1), 73);
}

// Every ornament and effect over lists with odd pitches and lengths, for several voices: the
// finished track holds only MIDI values, its times never run backwards and it ends with End of
// Track; every pass ends.
TEST_F(RenderPartTrackTest, EveryOrnamentAndEffectGivesAValidTrack) {
    const int ornaments[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 13, 14, 15, 16, 19};
    const int effects[] = {0, 5, 8, 9, 10, 12, 13, 17, 18, 19, 20};
    const int lengths[] = {16, 24, 48, 64, 72, 96, 108, 132, 192, 200, 400};
    const int voices[] = {0, 56, 140, 128};
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx900990990990");
    uint32_t seed = 1;
    for (int ornament : ornaments) {
        for (int effect : effects) {
            for (int channel : {1, 4, 5, 6}) {
                SeedRandom(seed);
                CurrentStyle.partParams[1].ornament = ornament;
                CurrentStyle.partParams[channel].ornament = ornament;
                CurrentStyle.partParams[channel].effect = effect;
                CurrentStyle.partParams[channel].highestNote = 120;
                // The seed rises by one for each of the four channels, so a channel meets the same
                // voice in every round: 56 on channel 1, 140 on 4, 128 on 5 and 0 on 6.
                CurrentStyle.partVoice[channel] = voices[seed % 4];
                PartEventList list;
                for (int k = 0; k < 40; ++k) {
                    if (k % 9 == 0)
                        AddChordEvent(list, k % 2 ? "GMPs" : "CMPS", 384);
                    // Pitches up to 130 go beyond the MIDI range on purpose, so the checks below
                    // show that they are limited or left out.
                    list.AddNote(lengths[RandomBetween(0, 10)], RandomBetween(0, 130));
                }
                MelodicPartTrack track = Render(list, channel);
                SCOPED_TRACE(::testing::Message()
                             << "ornament " << ornament << " effect " << effect << " channel " << channel);
                // Has to hold before the last event is read, or the index would be -1.
                ASSERT_GT(track.EventCount(), 0);
                EXPECT_TRUE(IsEndOfTrack(track.Event(track.EventCount() - 1)));
                for (int i = 0; i < track.EventCount(); ++i) {
                    const MidiEvent& event = track.Event(i);
                    ASSERT_GE(event.delta, 0) << i;
                    // An event marked as deleted must be gone from the finished track, not just
                    // passed over.
                    ASSERT_NE(event.type, kEventDeleted) << i;
                    if (event.type == kEventNote) {
                        ASSERT_TRUE(event.note >= 0 && event.note <= 127) << i;
                        ASSERT_TRUE(event.velocity >= 0 && event.velocity <= 127) << i;
                        ASSERT_GE(event.duration, 0) << i;
                    } else if (event.type == kEventProgramChange || event.type == kEventControlChange ||
                               event.type == kEventPitchBend) {
                        // For these events both fields go out as MIDI data bytes, which have seven
                        // bits.
                        ASSERT_TRUE(event.value >= 0 && event.value <= 127) << i;
                        ASSERT_TRUE(event.note >= 0 && event.note <= 127) << i;
                    }
                }
                ++seed;
            }
        }
        // Some melody effects ask once per run; the next style asks again.
        EffectQuestionAsked = 0;
    }
}

} // namespace
} // namespace zep
