/*
 * Runs the commands that work on a span of a song: copy, paste, delete, connect and compose the
 * melody, change the harmony, and switch its octave and delay copies. A test opens a small song,
 * sets the answers the user would give, calls a command through Commands() and compares the notes
 * of track 1 and the messages shown. The answers must be set first, because a command asks for
 * them while it runs. Where the song has to be written as well, the file is opened again as a
 * second EditSong and compared.
 */
#include "editors/song/SongSpanCommands.h"

#include "editors/song/BarCommands.h"
#include "editors/song/SongToolDialogs.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "tests/editors/song/SongEditFixture.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

using NoteList = std::vector<std::pair<int64_t, int>>;

// Scripted as the reply to one question; the next question, with no script, is answered as OK.
constexpr int kCancel = 2;

class SpanCommands : public test::SongEditFixture {
protected:
    // C on beats 0..3, F on 4..7, G 7 on 8..11, C on 12..15.
    void OpenFourChords(const std::vector<int>& pitches, int channel = 1) {
        // Markers are in ticks, 96 to a beat, so a chord every 384 ticks lasts four beats: beat 8
        // is tick 768, where G 7 starts.
        Open({{0, "C "}, {384, "F "}, {768, "G 7"}, {1152, "C "}}, test::OnBeats(pitches), channel);
    }
    // Gives pairs of tick and pitch, with from included and to left out: a note on tick 384
    // belongs to 384..768 and not to 0..384.
    NoteList NotesFrom(int64_t from, int64_t to) const {
        NoteList out;
        for (const auto& n : Notes(1))
            if (n.first >= from && n.first < to)
                out.push_back(n);
        return out;
    }
    // Made on the song open now.
    SongSpanCommands& Commands() {
        // Rebuilt when song points to another object, because the commands are made for one
        // EditSong and a test may call Open several times.
        if (!made || madeFor != song.get()) {
            made = std::make_unique<SongSpanCommands>(*song, openers, state);
            madeFor = song.get();
        }
        return *made;
    }

    std::unique_ptr<SongSpanCommands> made;
    // Only compared with song, never read through.
    const EditSong* madeFor = nullptr;
};

// Four notes for each chord of OpenFourChords: C E G C, F A C F, G B D F, C E G C. Chord c owns
// entries 4 * c to 4 * c + 3, so the tests cut their note lists at 4, 8 and 12.
const std::vector<int> kScale = {60, 64, 67, 72, 65, 69, 72, 77, 67, 71, 74, 77, 60, 64, 67, 72};

TEST_F(SpanCommands, PasteLongerThanTheRangeIsRefusedAndIntoALongerOneStartsTheRange) {
    OpenFourChords(kScale);
    Commands().CopyMelody(0, 3);
    // The notes start at 0, 96, 192 and 288, and the clip's length reaches to the start of the
    // last one. Beats 4..5 offer only 192 ticks, so the first paste is refused.
    EXPECT_EQ(song->ClipLength(), 288);
    const NoteList before = Notes(1);
    Commands().PasteMelody(4, 5);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Paste Data is too long."});
    EXPECT_EQ(Notes(1), before);

    Commands().PasteMelody(8, 15);
    EXPECT_EQ(NotesFrom(768, 1536), (NoteList{{768, 60}, {864, 64}, {960, 67}, {1056, 72}}));
    EXPECT_EQ(NotesFrom(0, 768), NoteList(before.begin(), before.begin() + 8));
    EditSong saved(path.string());
    // The whole range is cleared, also where the clip ends earlier: 16 notes, less the eight of
    // beats 8..15, plus four make 12.
    EXPECT_EQ(saved.song->tracks[1]->NoteCount(), 12);
}

// A clip as long as the selection is pasted whole: its last note lands where the next chord starts.
TEST_F(SpanCommands, PasteOfAClipThatExactlyFitsTheRangeIsTaken) {
    // No note starts at 1152 here, so one found there after the paste can only come from the clip.
    Open({{0, "C "}, {384, "F "}, {768, "G 7"}, {1152, "C "}}, {{0, 60, 90},
                                                                {96, 64, 90},
                                                                {192, 67, 90},
                                                                {288, 72, 90},
                                                                {384, 65, 90},
                                                                {768, 67, 90},
                                                                {864, 71, 90},
                                                                {960, 74, 90},
                                                                {1056, 77, 90},
                                                                {1344, 60, 90}});
    Commands().CopyMelody(0, 4);
    ASSERT_EQ(song->ClipLength(), 384);
    Commands().PasteMelody(8, 11);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
    // The clip's fifth note lands on 768 + 384 = 1152, just past beats 8..11. The 60 at 1344 lies
    // behind the range and stays.
    const NoteList pasted = {{768, 60}, {864, 64}, {960, 67}, {1056, 72}, {1152, 65}, {1344, 60}};
    EXPECT_EQ(NotesFrom(768, 1536), pasted);
    EditSong saved(path.string());
    // Ten notes, less the four of beats 8..11, plus the five of the clip.
    EXPECT_EQ(saved.song->tracks[1]->NoteCount(), 11);
}

TEST_F(SpanCommands, PasteOnChordMovesEachNoteToTheChordItLandsOn) {
    OpenFourChords(kScale);
    Commands().CopyMelody(0, 3);
    // Copied under C and pasted under G 7, each note rises by 7: 60 to 67, 72 to 79.
    Commands().PasteMelodyOnChord(8, 11);
    // C E G C over G 7: G B D G.
    EXPECT_EQ(NotesFrom(768, 1152), (NoteList{{768, 67}, {864, 71}, {960, 74}, {1056, 79}}));
    // The clip keeps its new notes: a second paste moves them on from the clip's chord again.
    Commands().PasteMelodyOnChord(8, 11);
    // Again 7 up, now from the pasted notes: 67 to 74, 71 to 78. Had the clip kept 60 and 64, this
    // paste would give 67 and 71 once more.
    EXPECT_EQ(NotesFrom(768, 1152), (NoteList{{768, 74}, {864, 78}, {960, 81}, {1056, 86}}));
}

// Two limits refuse a copy, one on the notes and one on the chords. Both must leave the old clip
// whole, so its size is compared after each refusal.
TEST_F(SpanCommands, CopyOfMoreThanTheClipboardHoldsIsRefusedAndKeepsTheOldClip) {
    std::vector<test::NoteAt> dense;
    for (int i = 0; i < 300; ++i)
        dense.push_back({i, 60 + i % 12, 1});
    Open({{0, "C "}, {384, "G 7"}}, dense);
    // Beat 3 starts at tick 288 and holds just the notes at 288..299, so this copy fits and leaves
    // a clip to protect.
    Commands().CopyMelody(3, 3);
    const size_t clip = song->clipEvents.size();
    ASSERT_GT(clip, 0u);
    Commands().CopyMelody(0, 3);
    EXPECT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(song->clipEvents.size(), clip);

    // One chord a beat: beats 0..47 are 48 chords, which are still taken, and beats 0..48 are one
    // too many.
    std::vector<test::MarkerAt> markers;
    for (int beat = 0; beat < 52; ++beat)
        markers.push_back({beat * 96, beat % 2 == 0 ? "C " : "G 7"});
    Open(markers, test::OnBeats(std::vector<int>(52, 60)));
    Commands().CopyMelody(0, 47);
    EXPECT_EQ(song->clipChordCount, 48);
    Commands().CopyMelody(0, 48);
    // The messages run on from the first song: one for the dense copy and one for this, so the
    // copy of 48 chords gave none.
    EXPECT_EQ(platform.messages.Count(), 2u);
    EXPECT_EQ(song->clipChordCount, 48);
    EXPECT_EQ(song->clipEvents.size(), 49u);

    // A selection holding N/C is no melody to copy.
    Open({{0, "N/C"}, {384, "C "}}, test::OnBeats({60, 62}));
    // Emptied because the next check compares the whole list, which still holds the two refusals.
    platform.messages.Clear();
    Commands().CopyMelody(0, 5);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Can not edit this file!"});
}

TEST_F(SpanCommands, DeleteDissonantRaisesEveryOtherNoteToTheNextChordTone) {
    // All in C major.
    Open({{0, "C "}, {768, "G 7"}}, test::OnBeats({62, 65, 69, 71, 60, 64, 67, 74}));
    // G 7 starts only on beat 8, so the tones that count are C, E and G. They stay, and the others
    // go up to the next one: 62 to 64, 65 to 67, 69 and 71 to 72, 74 to 76.
    Commands().DeleteDissonant(0, 7);
    EXPECT_EQ(Pitches(1), (std::vector<int>{64, 67, 72, 72, 60, 64, 67, 76}));
}

TEST_F(SpanCommands, ConnectOnTheSongsFirstNoteChangesOnlyTheSpansLastNote) {
    OpenFourChords(kScale);
    Commands().Connect(0, 3);
    // Beat 0 has no note before it and stays 60. Beat 3 goes from 72 to 67; beside it in kScale
    // are 67 on beat 2 and 65 on beat 4.
    std::vector<int> expected = kScale;
    expected[3] = 67; // halfway between the G before it and the G after the span
    EXPECT_EQ(Pitches(1), expected);
}

TEST_F(SpanCommands, RichnessSetsAndRemovesTheOctaveAndRemovesTheDelay) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 64}));
    auto dialog = MakeRichnessDialog(Commands());
    EXPECT_EQ(dialog->CaptionOf(1), "Set Octave");
    EXPECT_EQ(dialog->CaptionOf(2), "Set Delay");
    dialog->Press(1);
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 72, 64, 76}));
    EXPECT_EQ(dialog->CaptionOf(1), "Remove Octave");
    dialog->Press(1);
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 64}));
    dialog->Press(2);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"No Delay Track!"});

    AddDelayedCopy(10);
    // Made anew because the copy was added to the song directly and not by a key of the first
    // dialog.
    auto delayed = MakeRichnessDialog(Commands());
    EXPECT_EQ(delayed->CaptionOf(2), "Remove Delay");
    delayed->Press(2);
    EXPECT_EQ(song->song->FindTrackByChannel(10), -1);
    EXPECT_EQ(delayed->CaptionOf(2), "Set Delay");
}

TEST_F(SpanCommands, AskRemoveDelayDeletesTheDelayedCopyOnOkAndStopsOnCancel) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 64}));
    // 0 lets the caller go on and 1 stops it. Without a track on channel 10 there is nothing to
    // ask.
    EXPECT_EQ(Commands().AskRemoveDelay(10), 0);
    EXPECT_EQ(platform.messages.Count(), 0u);
    AddDelayedCopy(10);
    platform.messages.ScriptAnswer(kCancel);
    EXPECT_EQ(Commands().AskRemoveDelay(10), 1);
    EXPECT_NE(song->song->FindTrackByChannel(10), -1);
    EXPECT_EQ(Commands().AskRemoveDelay(10), 0);
    EXPECT_EQ(song->song->FindTrackByChannel(10), -1);
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>(2, "Can't edit. Do you want to cancel Delay and continue?")));
    // The delayed copy blocks the melody commands until it goes.
    AddDelayedCopy(10);
    // 0 says that nothing was re-composed; the command returns 1 when it did its work.
    EXPECT_EQ(Commands().RecomposeMelody(0, 1), 0);
    EXPECT_EQ(platform.messages.Texts().back(), "Can not edit if delay is set!");
}

TEST_F(SpanCommands, DeleteRemovesTheSelectedBeatsNotesAndThoseOfTheDelayedCopy) {
    Open({{0, "C "}, {384, "G 7"}}, test::OnBeats({60, 62, 64, 65, 67}));
    // False is no failure: the notes of beats 1 and 2 are gone in the next check. The result is
    // true once a delayed copy lost its notes too.
    EXPECT_FALSE(Commands().DeleteMelodyNotes(1, 2));
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 65, 67}));
    AddDelayedCopy(10);
    EXPECT_TRUE(Commands().DeleteMelodyNotes(0, 0));
    EXPECT_EQ(Pitches(1), (std::vector<int>{65, 67}));
    // Track 2 is the delayed copy. Its 60 must go with the melody's, or it would sound on alone.
    EXPECT_EQ(Pitches(2), (std::vector<int>{65, 67}));
}

TEST_F(SpanCommands, ComposeNeverTouchesTheLastChord) {
    OpenFourChords(kScale);
    const NoteList last = NotesFrom(1152, 1536);
    // Beat 15 lies inside the last chord, yet the notes from tick 1152 on have to stay.
    Commands().ComposeMelody(0, 15);
    EXPECT_EQ(platform.messages.Texts().front(), "All part of the same melody will be composed aggain.");
    EXPECT_EQ(NotesFrom(1152, 1536), last);
    EXPECT_FALSE(NotesFrom(0, 1152).empty());
    EditSong saved(path.string());
    EXPECT_EQ(saved.song->chordCount, 4);
}

// The last chord has no chord after it to lead into: a span that reaches it is re-composed up to it,
// and the command ends as one that did its work, with the song written.
TEST_F(SpanCommands, RecomposeUpToTheLastChordLeavesItAndWritesTheSong) {
    // Chord numbers, not beats. The song has four chords, so end 4 is just past the last one and
    // {3, 4} holds nothing but the last chord.
    const struct { int first, end; } cases[] = {{0, 4}, {2, 4}, {3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.end);
        // Opened again for each case, so that it starts from kScale and not from the notes the
        // case before composed.
        OpenFourChords(kScale);
        const NoteList before = Notes(1);
        const int64_t from = song->song->chordStart[static_cast<size_t>(c.first)];
        EXPECT_EQ(Commands().RecomposeMelody(c.first, c.end), 1);
        EXPECT_EQ(NotesFrom(0, from), NoteList(before.begin(), before.begin() + 4 * c.first));
        EXPECT_EQ(NotesFrom(1152, 1536), NoteList(before.begin() + 12, before.end()));
        // With first 3 the span from 1152 to 1152 is empty in both lists, and a check that they
        // differ would fail.
        if (c.first < 3) {
            EXPECT_NE(NotesFrom(from, 1152), NoteList(before.begin() + 4 * c.first, before.begin() + 12));
        }
        EditSong saved(path.string());
        EXPECT_EQ(saved.song->chordCount, 4);
        EXPECT_EQ(NotesOf(*saved.song->tracks[1]), Notes(1));
    }
}

TEST_F(SpanCommands, ChangeRewritesHarmonyMainInTheSpanOnlyAndDeleteClearsIt) {
    // Channel 3 is Harmony(Main), so track 1 holds the harmony here and no melody.
    OpenFourChords(kScale, 3);
    CurrentStyle.harmonyMainPattern = 1;
    const NoteList before = Notes(1);
    Commands().ChangeHarmony(4, 7);
    EXPECT_EQ(openers.patterns, std::vector<int>{3});
    const NoteList span = NotesFrom(384, 768);
    // Checked on its own, because an empty span would also pass as different from the old notes.
    EXPECT_FALSE(span.empty());
    EXPECT_NE(span, NoteList(before.begin() + 4, before.begin() + 8));
    EXPECT_EQ(NotesFrom(0, 384), NoteList(before.begin(), before.begin() + 4));
    EXPECT_EQ(NotesFrom(768, 1536), NoteList(before.begin() + 8, before.end()));

    Commands().DeleteHarmony(4, 7);
    EXPECT_TRUE(NotesFrom(384, 768).empty());
    EXPECT_EQ(NotesFrom(768, 1536), NoteList(before.begin() + 8, before.end()));
}

TEST_F(SpanCommands, ChangeWithTheCustomPatternEditsAndPlaysTheHarmonyMainGrid) {
    OpenFourChords(kScale, 3);
    CurrentStyle.tripletFeel = 0;
    CustomPatternGrid& grid = CurrentStyle.customGrid;
    // Cells and ties of each block are emptied, so the one cell drawn in the hook below is the
    // only source of notes.
    for (int part = 0; part < kGridParts; ++part)
        for (int layer = 0; layer < kGridLayers; ++layer) {
            GridBlock& block = grid.blocks[GridBlockIndex(part, layer)];
            std::fill(std::begin(block.cells), std::end(block.cells), 0);
            std::fill(std::begin(block.tie), std::end(block.tie), 0);
        }
    grid.variant[kGridModeHarmonyMain] = kGridVariantOneMeasure;
    grid.continuous[kGridModeHarmonyMain] = 0;
    grid.stroke[kGridModeHarmonyMain] = 0;
    // 47 is the code of Custom; choosing it while ChangeHarmony runs is what makes the grid open.
    openers.onPattern = [](int) { CurrentStyle.harmonyMainPattern = 47; };
    // The user draws one cell on the second beat of the grid that opens.
    openers.onGrid = [&grid](int mode) { GridCell(grid.blocks[GridBlockIndex(mode, 0)], 0, 4) = 1; };
    Commands().ChangeHarmony(4, 7);
    EXPECT_EQ(openers.grids, std::vector<int>{kGridModeHarmonyMain});
    const NoteList span = NotesFrom(384, 768);
    ASSERT_EQ(span.size(), 1u);
    // Cell 4 sounds one beat into the span, at 384 + 96 = 480, so a cell is 24 ticks wide here.
    EXPECT_EQ(span[0].first, 384 + 96);
}

} // namespace
} // namespace zep

namespace zep {
namespace {

TEST_F(SpanCommands, WithoutAMelodyTheMelodyToolsStopWithTheUndefinedError) {
    OpenFourChords(kScale, 3);
    BeatSelection selection{0, 3};
    int opened = 0;
    // Counts the tool dialogs that key 4 would open; none may open when there is no melody to work
    // on.
    auto melody = MakeEditMelodyDialog(Commands(), selection, [&](SongToolDialog&) { ++opened; });
    melody->Press(4);
    Commands().CopyMelody(0, 3);
    EXPECT_FALSE(Commands().DeleteMelodyNotes(0, 3));
    Commands().Connect(0, 3);
    EXPECT_EQ(opened, 0);
    // One message each from key 4, copy, delete and connect.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>(4, "undefined error!"));
    EXPECT_EQ(RecomposeBarMelody(*song, 0, state), 0);
}

TEST_F(SpanCommands, EditChordsDelayKeyRemovesTheDelayedHarmonyOrSaysThereIsNone) {
    OpenFourChords(kScale);
    BeatSelection selection{0, 3};
    auto chord = MakeEditChordDialog(Commands(), selection);
    EXPECT_EQ(chord->CaptionOf(3), "Set Delay");
    chord->Press(3);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"undefined error!"});
    // Channel 11 carries the delayed Harmony(Main), as channel 10 carries the delayed melody.
    AddDelayedCopy(11);
    auto delayed = MakeEditChordDialog(Commands(), selection);
    EXPECT_EQ(delayed->CaptionOf(3), "Remove Delay");
    // The delayed copy blocks a new Harmony(Main).
    delayed->Press(1);
    EXPECT_EQ(platform.messages.Texts().back(), "Can not edit if delay is set!");
    delayed->Press(3);
    EXPECT_EQ(song->song->FindTrackByChannel(11), -1);
    EXPECT_EQ(delayed->CaptionOf(3), "Set Delay");
}

} // namespace
} // namespace zep
