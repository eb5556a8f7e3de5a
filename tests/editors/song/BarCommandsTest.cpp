/*
 * Tests the chord and melody edits of a song, from the interval arithmetic up to commands that
 * rewrite tracks. The small tests check the shifts between two chords, the translation between
 * chord codes and list positions, and the building of note events. The fixture tests then run
 * whole commands on a short song and, for some, open the written file again to show that the
 * change reached the disk. The chord being edited passes through globals such as EditChordCode and
 * NewChordName, which the command or test fills before the dialog or callback reads them.
 */
#include "editors/song/BarCommands.h"

#include "compose/shared/PartEventList.h"
#include "editors/song/ChordEditChoice.h"
#include "editors/song/ChordEditDialog.h"
#include "editors/song/SongChordEdit.h"
#include "tests/editors/song/SongEditFixture.h"

#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace zep {
namespace {

struct ShiftCase {
    const char* from;
    const char* to;
    int root, third, fifth, seventh;
};

TEST(ChordChangeIntervalsTest, EachToneShiftsToTheNewChordsTone) {
    // Shifts are in semitones and never negative. From C to A minor, the third E (4) rises to the
    // next C (12), by 8, and the fifth G (7) to the next E (16), by 9. In the last row B goes to C
    // by 1, D to E and F to G by 2, and the seventh B flat stays.
    const ShiftCase cases[] = {
        {"CMPd", "AmPd", 9, 8, 9, 9},   // C to A minor
        {"GMPd", "GMPs", 0, 0, 0, 0},   // G to G 7: the seventh letters d and s add nothing
        {"CMPd", "BMPd", 11, 11, 11, 11}, // shifts go upwards
        {"AmPs", "CMPS", 3, 4, 3, 4},
        {"BmdS", "CMPs", 1, 2, 2, 0},
    };
    for (const ShiftCase& c : cases) {
        ChordChangeShift shift;
        // The result is true even for G to G 7, where all four shifts are 0: it tells that the
        // chords could be matched, not that something moves.
        EXPECT_TRUE(ChordChangeIntervals(shift, ChordCode(c.from), ChordCode(c.to)));
        EXPECT_EQ((std::array{shift.rootShift, shift.thirdShift, shift.fifthShift, shift.seventhShift}),
                  (std::array{c.root, c.third, c.fifth, c.seventh}))
            << c.from << " -> " << c.to;
    }
    // Without a root on either side nothing can be matched: nothing moves.
    ChordChangeShift none;
    EXPECT_FALSE(ChordChangeIntervals(none, kNoChord, ChordCode("CMPd")));
    // An x in the root place means no root, so this code is refused like kNoChord.
    EXPECT_FALSE(ChordChangeIntervals(none, ChordCode("CMPd"), ChordCode("xMPd")));
    EXPECT_EQ(none.rootShift, 0);
}

TEST(ChordEditChoiceTest, TheListsOpenOnTheCodeAndOkBuildsCodeAndName) {
    // Each pair holds the root's position and the type's position. A lower-case root letter is the
    // flat one: e gives 3 and g gives 6, one below E at 4 and G at 7.
    const std::pair<const char*, std::array<int, 2>> opening[] = {
        {"GMPs", {7, 0}}, {"CMPS", {0, 1}}, {"DMPd", {2, 7}}, {"emPs", {3, 2}}, {"AmPS", {9, 3}},
        {"Bmds", {11, 4}}, {"gmdS", {6, 5}}, {"amPd", {8, 6}},
        {"Bmdd", {11, 4}}, // a diminished triad opens on "dim 7"
        {"NoCd", {-1, 7}}, // N/C opens without a root
    };
    for (const auto& [code, expected] : opening)
        EXPECT_EQ((std::array{RootSelectionOf(ChordCode(code)), TypeSelectionOf(ChordCode(code))}), expected)
            << code;

    const std::tuple<int, int, const char*, const char*> chosen[] = {
        {7, 0, "GMPs", "G 7"},   {3, 6, "emPd", "Ebm"},     {0, 1, "CMPS", "C M7"}, {10, 2, "bmPs", "Bbm 7"},
        {9, 3, "AmPS", "Am M7"}, {11, 4, "Bmds", "Bdim 7"}, {6, 5, "gmdS", "Gbdim M7"}, {4, 7, "EMPd", "E"},
        {-1, 7, "xMPd", ""},
    };
    // A missing root still builds a four-letter code, with x in the root place, but its name stays
    // empty.
    for (const auto& [root, type, code, name] : chosen) {
        const ChosenChord c = ChordFromChoice(root, type);
        EXPECT_EQ(c.code.View(), std::string_view(code, 4));
        EXPECT_EQ(c.name, name);
    }
}

TEST(MakeMelodyEventsTest, DeltasAreThePreviousLengthsCutAtTheSpansEnd) {
    PartEventList list;
    list.AddChord(ChordTones(MakeChordRecord(192, ChordCode("CMPd"))));
    list.AddNote(96, 60);
    list.AddNote(96, 0); // a rest
    list.AddNote(96, 64);
    list.AddNote(96, 67); // past the span: not taken
    std::vector<MidiEvent> events;
    EXPECT_EQ(MakeMelodyEvents(events, 1, 0, 192, list), 192);
    // The third event starts at 0 + 96 + 96 = 192, right on the span's end, and is still taken;
    // the one after it is not. Notes come out an octave above the list, 60 as 72, and sound for
    // less than their step, 76 of 96 ticks.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ((std::array{events[0].delta, events[1].delta, events[2].delta}), (std::array{0, 96, 96}));
    EXPECT_EQ(events[0].type, kEventNote);
    EXPECT_EQ(events[0].note, 72);
    EXPECT_EQ(events[0].duration, 76);
    EXPECT_EQ(events[0].velocity, 64);
    EXPECT_EQ(events[0].channel, 1);
    // The rest stays in the list as a deleted event, because its delta of 96 is needed to keep the
    // next note in time.
    EXPECT_EQ(events[1].type, kEventDeleted);
    EXPECT_EQ(events[2].note, 76);

    // More than one span's list can take is refused whole.
    PartEventList many;
    for (int i = 0; i < kMaxSpanEvents + 1; ++i)
        many.AddNote(1, 60);
    EXPECT_EQ(MakeMelodyEvents(events, 1, 0, 100000, many), -1);
    // The vector still held the three events of the first call, so a refusal also empties what was
    // there before.
    EXPECT_TRUE(events.empty());
}

class BarCommandsTest : public test::SongEditFixture {};

TEST_F(BarCommandsTest, TrackOctaveUpDoublesEveryNoteAndPolyphonyIsThenRefused) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 120, 127, 0}));
    MidiF1ChordData& s = *song->song;
    EXPECT_EQ(CheckMelodyPolyphony(s, 1), 0);
    TrackOctaveUp(s, 1);
    // Each note is followed by its copy 12 higher. Where that would pass 127 the copy goes 12
    // lower instead: 120 gives 108 and 127 gives 115.
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 72, 120, 108, 127, 115, 0, 12}));
    // The copy starts on the same tick as its note, which is what makes the track polyphonic.
    EXPECT_EQ(Notes(1)[1].first, 0);
    EXPECT_EQ(CheckMelodyPolyphony(s, 1), 1);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Can not edit polyphonic melody!"});
}

TEST_F(BarCommandsTest, DeleteSongTrackMovesTheLaterTracksDownAndWritesTheSong) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 62}));
    AddDelayedCopy(10);
    ASSERT_EQ(song->song->trackCount, 3);
    DeleteSongTrack(*song, 1);
    EXPECT_EQ(song->song->trackCount, 2);
    // Channel 10 belonged to track 2 and is now found at 1, so the later track closed the gap.
    EXPECT_EQ(song->song->TrackChannel(1), 10);
    EditSong saved(path.string());
    EXPECT_EQ(saved.song->trackCount, 2);
    EXPECT_EQ(saved.song->TrackChannel(1), 10);
}

// Beats 2..5 cover the second half of C and the first half of G 7. Moving from C to A minor turns
// 67 into 76 and 64 into 72. Moving from G 7 to A minor turns the same 67 into 69, and 71 into 72,
// so one shift for the whole selection would give wrong notes.
TEST_F(BarCommandsTest, EditOnASelectionInsideAChordSplitsItAndTransposesEachPartFromItsOwnChord) {
    // C: C E G E, then G 7: G B D F.
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 64, 67, 64, 67, 71, 74, 77}));
    int opened = 0;
    EditSongChords(*song, 2, 5, [&] {
        ++opened;
        EXPECT_EQ(EditChordCode.View(), "CMPd");
        EXPECT_EQ(EditChordSpan, (std::array{192, 384}));
        EditChordCode = ChordCode("AmPd");
        NewChordName = "Am";
    });
    // The user is asked once, although the selection touches two chords.
    EXPECT_EQ(opened, 1);
    const MidiF1ChordData& s = *song->song;
    std::vector<std::pair<int, std::string>> chords;
    // The loop runs one past the last chord because that entry of chordStart holds the end of the
    // song, which has no name to read.
    for (int i = 0; i <= s.chordCount; ++i)
        chords.emplace_back(s.chordStart[static_cast<size_t>(i)], i < s.chordCount ? std::string(s.NameOf(i)) : "");
    EXPECT_EQ(chords, (std::vector<std::pair<int, std::string>>{
                          {0, "C "}, {192, "Am"}, {384, "Am"}, {576, "G 7"}, {768, ""}}));
    // G and E of C become E and C; G and B of G 7 become A and C; the rest stays.
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 64, 76, 72, 69, 72, 74, 77}));
    EditSong saved(path.string());
    EXPECT_EQ(saved.song->chordCount, 4);
    EXPECT_EQ(saved.song->NameOf(2), "Am");
}

TEST_F(BarCommandsTest, AChoiceWithoutARootChangesNothing) {
    Open({{0, "N/C"}, {384, "G 7"}}, test::OnBeats({60, 64}));
    EditSongChords(*song, 0, 1, [] {
        EXPECT_EQ(RootSelectionOf(EditChordCode), -1);
        // Type 6 alone gives a code and a name, so only the missing root can stop the edit here.
        EditChordCode = ChordFromChoice(-1, 6).code;
        NewChordName = "m";
    });
    EXPECT_EQ(song->song->NameOf(0), "N/C");
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 64}));
}

TEST_F(BarCommandsTest, RecomposeBarMelodyRewritesOnlyTheSpanAndNeverTheLastChord) {
    Open({{0, "C "}, {384, "F "}, {768, "G 7"}}, test::OnBeats({60, 64, 67, 72, 65, 69, 72, 77, 67, 71, 74, 77}));
    const auto before = Notes(1);
    // Chord 2 is the last one: the call answers 0 and the track must stay exactly as it was.
    EXPECT_EQ(RecomposeBarMelody(*song, 2, state), 0);
    EXPECT_EQ(Notes(1), before);
    // Chord 1 is F, ticks 384 to 767. Its new notes aren't fixed in advance, so the checks below
    // bound their pitch and number instead of naming them.
    ASSERT_EQ(RecomposeBarMelody(*song, 1, state), 1);
    const auto after = Notes(1);
    int inSpan = 0;
    for (const auto& [tick, note] : after) {
        if (tick >= 384 && tick < 768) {
            ++inSpan;
            EXPECT_GE(note, 0);
            EXPECT_LE(note, 127);
        }
    }
    // Tries that failed leave nothing behind: the span holds no more than one bar's notes.
    EXPECT_GT(inSpan, 0);
    EXPECT_LE(inSpan, 16);
    // Notes before and after the span are compared by tick and pitch, so a shift of the later bar
    // would show as well as a changed note.
    std::vector<std::pair<int64_t, int>> outside;
    for (const auto& n : after)
        if (n.first < 384 || n.first >= 768)
            outside.push_back(n);
    std::vector<std::pair<int64_t, int>> expected;
    for (const auto& n : before)
        if (n.first < 384 || n.first >= 768)
            expected.push_back(n);
    EXPECT_EQ(outside, expected);
}

} // namespace
} // namespace zep

namespace zep {
namespace {

TEST_F(BarCommandsTest, TheChordEditDialogOpensOnTheCodeAndItsOkGivesCodeAndName) {
    // The dialog takes its opening choice from this global, so it is set before each dialog is
    // built.
    EditChordCode = ChordCode("Bmdd");
    {
        ChordEditDialog dialog;
        EXPECT_EQ(dialog.RootList()->currentIndex(), 11);
        EXPECT_EQ(dialog.TypeList()->currentText(), "   dim 7  ");
    }
    EditChordCode = kNoChord;
    ChordEditDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.RootList()->currentIndex(), -1);
    // The code the dialog opened on is kept apart in OldChordCode, while the choice below replaces
    // EditChordCode.
    EXPECT_EQ(OldChordCode, kNoChord);
    dialog.RootList()->setCurrentIndex(7);
    dialog.TypeList()->setCurrentIndex(0);
    test::ClickAt(dialog, {322, 117});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(EditChordCode.View(), "GMPs");
    EXPECT_EQ(EditChordName, "G 7");
    EXPECT_EQ(NewChordName, "G 7");
}

} // namespace
} // namespace zep
