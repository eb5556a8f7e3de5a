/*
 * Checks the secondary drum part, from a fixed on and off rhythm to the finished track.
 * WriteBonodoriRhythm cuts the chords in Workspace into steps, with 60 for a hit and 0 for a rest,
 * and AddSubDrumTrack renders them with the part's octave and the tune's key changes. Rendering
 * must leave the shared melody list empty and the melody part's ornament as it was, because other
 * parts use the same globals.
 */
#include "compose/drums/DrumsSub.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/melody/Ornaments.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zep {
namespace {

using test::NoteRow;
using test::RowsOfType;
using test::TrackRow;
using Piece = std::pair<int32_t, int32_t>;

class DrumsSubTest : public ::testing::Test {
protected:
    DrumsSubTest() {
        CurrentStyle.partVoice[kPartDrumsSub] = 116;
        CurrentStyle.subDrumKind = 1;
        TuneKeyChanges = KeyChangePlan();
    }
    // Chords, melody and key changes are global, so they are cleared here to keep them from
    // reaching the next test.
    ~DrumsSubTest() override {
        Workspace.ClearChordList();
        Workspace.melody.Clear();
        TuneKeyChanges = KeyChangePlan();
    }

    static void UseChords(std::initializer_list<int> lengths) {
        Workspace.ClearChordList();
        for (int length : lengths)
            Workspace.AddChord(MakeChordRecord(static_cast<uint16_t>(length), ChordCode("CMPS")), 0);
    }

    static std::vector<Piece> Pieces(const PartEventList& list) {
        std::vector<Piece> pieces;
        for (const PartEvent& event : list) {
            // Rests have to be note events too, told apart by their note number of 0.
            EXPECT_EQ(event.kind, kPartEventNote);
            pieces.push_back({event.length, event.note});
        }
        return pieces;
    }

    // The Drums(Sub) track alone; the part's notes as rows.
    std::vector<TrackRow> RenderedNotes() {
        PartTrackArray tracks;
        ComposerState state;
        AddSubDrumTrack(state, tracks);
        EXPECT_TRUE(Workspace.melody.Empty());
        // Any other number of tracks gives an empty result, so the comparison in the caller fails
        // instead of reading a track that is not there.
        if (tracks.size() != 1)
            return {};
        return RowsOfType(*tracks[0], kEventNote);
    }

    test::ComposeStateGuard guard;
    test::TestPlatform platform;
};

struct RhythmCase {
    const char* name;
    std::initializer_list<int> chords;
    int32_t tripletFeel;
    std::vector<Piece> pieces;
};

TEST_F(DrumsSubTest, TheFixedRhythmCutsTheChordsIntoStepsAndRunsOnAcrossThem) {
    // The rhythm position moves on by one for each piece, however short, and does not restart at a
    // chord. A chord of 100 gives 48, 48 and 4; the short piece uses up the third position, a hit,
    // so the next chord starts with the rest in fourth place.
    const RhythmCase cases[] = {
        {"two bars straight",
         {384, 384},
         0,
         {{48, 60},
          {48, 0},
          {48, 60},
          {48, 0},
          {48, 60},
          {48, 0},
          {48, 0},
          {48, 0},
          {48, 60},
          {48, 60},
          {48, 0},
          {48, 60},
          {48, 60},
          {48, 0},
          {48, 0},
          {48, 0}}},
        {"a chord that is no whole number of steps",
         {100, 96},
         0,
         {{48, 60}, {48, 0}, {4, 60}, {48, 0}, {48, 60}}},
        {"triplet feel",
         {384},
         3,
         {{32, 60},
          {32, 0},
          {32, 60},
          {32, 0},
          {32, 60},
          {32, 0},
          {32, 0},
          {32, 0},
          {32, 60},
          {32, 60},
          {32, 0},
          {32, 60}}},
        {"no chords", {}, 0, {}},
    };
    for (const RhythmCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseChords(c.chords);
        CurrentStyle.tripletFeel = c.tripletFeel;
        PartEventList list;
        WriteBonodoriRhythm(list);
        EXPECT_EQ(Pieces(list), c.pieces);
    }
}

TEST_F(DrumsSubTest, TheRhythmIsRenderedOnChannel5WithoutTheUnstableOrnamentAndInItsOctave) {
    UseChords({384, 384});
    std::vector<TrackRow> plain;
    // These are steps 0, 2, 4, 8, 9, 11 and 12 of the sixteen, times 48. Each hit sounds for 45 of
    // its 48 ticks.
    for (int64_t tick : {0, 96, 192, 384, 432, 528, 576})
        plain.push_back(NoteRow(tick, kPartDrumsSub, 60, 64, 45));
    EXPECT_EQ(RenderedNotes(), plain);

    CurrentStyle.partParams[kPartMelody].ornament = kOrnamentUnstable;
    SeedRandom(3);
    // The notes must match the plain ones even though the ornament is set, and the style must
    // still hold that ornament afterwards.
    EXPECT_EQ(RenderedNotes(), plain);
    EXPECT_EQ(CurrentStyle.partParams[kPartMelody].ornament, kOrnamentUnstable);

    CurrentStyle.partOctave[kPartDrumsSub] = -1;
    std::vector<TrackRow> lower = RenderedNotes();
    ASSERT_EQ(lower.size(), plain.size());
    // One octave down takes 60 to 48.
    for (size_t i = 0; i < lower.size(); ++i)
        EXPECT_EQ(lower[i].note, 48);

    CurrentStyle.partVoice[kPartDrumsSub] = kVoiceOff;
    CurrentStyle.partParams[kPartMelody].ornament = kOrnamentUnstable;
    PartTrackArray tracks;
    ComposerState state;
    AddSubDrumTrack(state, tracks);
    // A part that is switched off adds no track, and the ornament has to survive this way out as
    // well.
    EXPECT_TRUE(tracks.empty());
    EXPECT_EQ(CurrentStyle.partParams[kPartMelody].ornament, kOrnamentUnstable);
}

TEST_F(DrumsSubTest, TheFixedRhythmChangesKeyAtTheKeyChangeChord) {
    UseChords({384, 384, 384, 384});
    CurrentStyle.enableTranspose = 1;
    TuneKeyChanges.firstChordIndex = 2;
    TuneKeyChanges.firstShift = 2;
    // Left by the Obligato's list, where the third chord began elsewhere.
    TuneKeyChanges.firstMelodyIndex = 3;
    // The third chord starts at 768, which is list position 16. If the old position 3 were used,
    // the key would already change at tick 144, so the position has to be worked out again for
    // this list.
    std::vector<TrackRow> notes = RenderedNotes();
    // The rhythm repeats after sixteen steps, so four chords of 384 hold it twice, with seven hits
    // each time.
    ASSERT_EQ(notes.size(), 14u);
    for (const TrackRow& row : notes)
        EXPECT_EQ(row.note, row.tick < 768 ? 60 : 62) << row.tick;
}

} // namespace
} // namespace zep
