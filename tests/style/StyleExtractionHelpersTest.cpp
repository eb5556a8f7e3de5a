#include "style/StyleExtractionGrid.h"
#include "style/StyleExtractionStats.h"

#include "music/midi/SysEx.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "support/TestPlatform.h"
#include "tests/style/ExtractionSourceFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::ControlRow;
using test::NoteRow;
using test::ProgramRow;
using test::TrackRow;
using ::testing::ElementsAre;

constexpr int kDivision = 96;
constexpr int kBar = 4 * kDivision;
constexpr int kStraight = 0;

// The row each cell of a block is in, by step; -1 for a step without cells.
std::vector<int> CellRows(const GridBlock& block) {
    std::vector<int> rows;
    for (int step = 0; step < kGridSteps; ++step)
        for (int row = 0; row < kGridRows; ++row)
            if (GridCell(block, row, step) == 1)
                rows.push_back(row);
    return rows;
}

CustomPatternGrid ClearedGrid() {
    CustomPatternGrid grid;
    ResetCustomPatternGrid(grid, 0, sizeof grid);
    return grid;
}

TEST(StyleExtractionHelpersTest, GridRowsFollowTheDegreeOverTheWindowsChord) {
    // One note earlier in the song moves the octave base, the average of the notes so far; the note
    // itself lies in bar 1 at the step given, under the name of window 2 (3 from step 8).
    struct Case {
        int part;
        int earlier;
        int note;
        int step;
        std::vector<std::string> names;
        int row;
    } const cases[] = {
        {kGridModeHarmonyMain, 60, 60, 0, {"C", "C", "C"}, 2},  // root below O + 12
        {kGridModeHarmonyMain, 60, 72, 0, {"C", "C", "C"}, 9},  // root from O + 12
        {kGridModeHarmonyMain, 60, 62, 0, {"C", "C", "C"}, 3},  // second
        {kGridModeHarmonyMain, 60, 76, 0, {"C", "C", "C"}, 11}, // third, upper octave
        {kGridModeHarmonyMain, 60, 65, 0, {"C", "C", "C"}, 5},  // fourth
        {kGridModeHarmonyMain, 48, 79, 0, {"C", "C", "C"}, 13}, // fifth two octaves above O
        {kGridModeHarmonySub, 48, 79, 0, {"C", "C", "C"}, 6},
        {kGridModeHarmonyMain, 84, 57, 0, {"C", "C", "C"}, 0},  // sixth below O
        {kGridModeHarmonyMain, 60, 69, 0, {"C", "C", "C"}, 7},  // sixth from O
        {kGridModeHarmonyMain, 72, 58, 0, {"C", "C", "C7"}, 1}, // seventh below O
        {kGridModeBass, 72, 58, 0, {"C", "C", "C7"}, 8},
        {kGridModeHarmonyMain, 60, 70, 0, {"C", "C", "C"}, 2},       // no seventh in the chord
        {kGridModeHarmonyMain, 60, 60, 0, {"C", "C", "Am"}, 4},      // C is the third of A minor
        {kGridModeHarmonyMain, 60, 65, 8, {"C", "C", "C", "F"}, 2},  // second window: root of F
        {kGridModeHarmonyMain, 60, 64, 0, {"C", "C", "UnKnown"}, 2}, // no chord: root C
        {kGridModeHarmonyMain, 60, 62, 0, {"C", "C", "UnKnown"}, 3},
        {kGridModeHarmonyMain, 60, 62, 0, {"C", "C"}, 3}, // past the names reads as no chord
    };
    test::TestPlatform platform;
    for (const Case& c : cases) {
        test::ExtractionSource made(
            {NoteRow(0, 2, c.earlier, 100, 10), NoteRow(kBar + c.step * kDivision / 4, 2, c.note, 100, 10)},
            kDivision, c.names);
        CustomPatternGrid grid = ClearedGrid();
        EXPECT_EQ(GridFromChannel(made.source, c.part, 2, 2, 0, kStraight, grid), 1);
        const GridBlock& block = grid.blocks[GridBlockIndex(c.part, 0)];
        EXPECT_THAT(CellRows(block), ElementsAre(c.row)) << c.note << " " << c.names.back();
        EXPECT_EQ(GridCell(block, c.row, c.step), 1);
        for (int step = 0; step < kGridSteps; ++step)
            EXPECT_EQ(block.tie[step], step == c.step ? 0 : 1) << step;
    }
    EXPECT_TRUE(platform.messages.Shown().empty());
}

TEST(StyleExtractionHelpersTest, GridStepsOfTheBarAndItsEdges) {
    test::TestPlatform platform;
    // Two bass notes on one step keep the first; a note on the bar's end belongs to the next bar.
    test::ExtractionSource made({NoteRow(kBar, 1, 36, 100, 10), NoteRow(kBar, 1, 43, 100, 10),
                                 NoteRow(kBar + 3 * kDivision / 2, 1, 43, 100, 10),
                                 NoteRow(2 * kBar, 1, 40, 100, 10)},
                                kDivision, {"C", "C", "C", "C"});
    CustomPatternGrid grid = ClearedGrid();
    EXPECT_EQ(GridFromChannel(made.source, kGridModeBass, 1, 2, 0, kStraight, grid), 2);
    EXPECT_THAT(CellRows(grid.blocks[GridBlockIndex(kGridModeBass, 0)]), ElementsAre(2, 6));
    // With triplet feel a step is a third of a beat: the eighth note falls on step 4.
    grid = ClearedGrid();
    GridFromChannel(made.source, kGridModeHarmonyMain, 1, 2, 0, 3, grid);
    EXPECT_EQ(GridCell(grid.blocks[0], 6, 4), 1);
    // A division that is no multiple of four runs past step 15: the last step, and one message.
    test::ExtractionSource odd(
        {NoteRow(0, 2, 60, 100, 1), NoteRow(17, 2, 60, 100, 1), NoteRow(19, 2, 64, 100, 1)}, 5, {"C", "C"});
    grid = ClearedGrid();
    EXPECT_EQ(GridFromChannel(odd.source, kGridModeHarmonyMain, 2, 0, 0, kStraight, grid), 3);
    EXPECT_EQ(GridCell(grid.blocks[0], 2, 15), 1);
    EXPECT_EQ(GridCell(grid.blocks[0], 4, 15), 1);
    ASSERT_EQ(platform.messages.Shown().size(), 1u);
    EXPECT_EQ(platform.messages.Shown()[0].code, 0);
}

TEST(StyleExtractionHelpersTest, DrumBarKeepsOneRowPerKeyWithinTheBlock) {
    // Bar 1 of channel 10: a crash (left out), kick, snare, the kick again, then one of each key
    // from 60 on; channel 11 plays kit program 50, whose low keys are kicks and high keys snares.
    std::vector<TrackRow> rows{ProgramRow(0, 11, 50),
                               NoteRow(kBar, 9, 49, 100, 10),
                               NoteRow(kBar, 9, 36, 100, 10),
                               NoteRow(kBar + 96, 9, 38, 100, 10),
                               NoteRow(kBar + 192, 9, 36, 100, 10),
                               NoteRow(kBar + 200, 9, 20, 100, 10)};
    for (int k = 0; k < 16; ++k)
        rows.push_back(NoteRow(kBar + 240 + k, 9, 60 + k, 100, 10));
    rows.push_back(NoteRow(kBar, 11, 40, 100, 10));
    rows.push_back(NoteRow(kBar + 24, 11, 70, 100, 10));
    test::ExtractionSource made(rows, kDivision);
    CustomPatternGrid grid = ClearedGrid();
    DrumHits hits;
    int used = DrumGridFromChannel(made.source, 1, 9, 0, kStraight, hits, grid);
    EXPECT_EQ(used, kGridRows);
    EXPECT_EQ(hits.kicks, 2);
    EXPECT_EQ(hits.snares, 1);
    const GridBlock& drums = grid.blocks[GridBlockIndex(kGridModeDrums, 0)];
    EXPECT_THAT(std::vector<int32_t>(drums.rowAssign, drums.rowAssign + 4), ElementsAre(1, 3, 0, 25));
    EXPECT_THAT(CellRows(drums), ElementsAre(0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));
    hits = {};
    EXPECT_EQ(DrumGridFromChannel(made.source, 1, 11, 2, kStraight, hits, grid), 3);
    EXPECT_TRUE(hits.Both());
    EXPECT_THAT(std::vector<int32_t>(drums.rowAssign, drums.rowAssign + 3), ElementsAre(1, 3, 0));
    EXPECT_EQ(DrumKeyForProgram(59, 50), 35);
    EXPECT_EQ(DrumKeyForProgram(44, 0), 44);
}

TEST(StyleExtractionHelpersTest, GsDrumChannelIsTheLastOneNamed) {
    // At tick 20 a use-for-rhythm-part message for part A (channel 10, counted from 0) of that value;
    // 0 makes the part a normal one and names no drums.
    struct Case {
        std::vector<TrackRow> rows;
        int rhythmPart;
        int channel;
    } const cases[] = {
        {{ControlRow(0, 3, 0, 127), ControlRow(10, 4, 0, 1)}, -1, 3},
        {{ControlRow(0, 3, 0, 127)}, 2, 10},
        {{ControlRow(0, 3, 0, 127)}, 0, 3},
        {{ControlRow(0, 5, 0, 127), ControlRow(30, 3, 0, 127)}, 1, 3},
        {{ControlRow(0, 3, 32, 127)}, -1, -1},
        {{}, 0, -1},
    };
    for (const Case& c : cases) {
        std::vector<TrackRow> rows = c.rows;
        rows.push_back(test::EndRow(100));
        MidiTrackData track = test::MakeTrack(kTrackStateNotes, rows);
        if (c.rhythmPart >= 0) {
            MidiEvent message = MakeSysExEvent(kGsRhythmPartTemplate);
            message.data[7] = 0x1A;
            message.data[9] = static_cast<uint8_t>(c.rhythmPart);
            track.InsertAtTick(20, std::move(message), 0);
        }
        EXPECT_EQ(FindGsDrumChannel(track), c.channel) << c.rhythmPart;
    }
}

TEST(StyleExtractionHelpersTest, BusiestBarCountsNotesOfTheRangeBeforeTheSongsLastBar) {
    struct Case {
        std::vector<int> notesPerBar;
        int startBar;
        int barCount;
        int bar;
    } const cases[] = {
        {{1, 3, 2, 3, 1}, 0, 5, 1}, // the earliest of equals
        {{1, 3, 2, 5, 1}, 0, 3, 1}, // bar 3 lies outside the range
        {{1, 1, 1, 1, 9}, 0, 5, 0}, // not the bar the song ends in
        {{0, 0, 0, 0, 0}, 2, 3, 2}, {{1, 1}, 1, 0, 1},
        {{1, 2, 0, 0, 1}, 0, 5, 1}, // a note on the bar line counts in its own bar
    };
    for (const Case& c : cases) {
        std::vector<TrackRow> rows;
        for (size_t b = 0; b < c.notesPerBar.size(); ++b)
            for (int n = 0; n < c.notesPerBar[b]; ++n)
                rows.push_back(NoteRow(static_cast<int64_t>(b) * kBar + n * 10, 2, 60, 100, 5));
        rows.push_back(ControlRow(static_cast<int64_t>(c.notesPerBar.size() - 1) * kBar, 2, 7, 100));
        test::ExtractionSource made(rows, kDivision);
        made.source.startBar = c.startBar;
        made.source.barCount = c.barCount;
        EXPECT_EQ(BusiestBar(made.source, 2), c.bar) << c.startBar << " " << c.barCount;
    }
    // Long sources count every bar.
    test::ExtractionSource longSong({NoteRow(10, 2, 60, 100, 5), NoteRow(550 * kBar + 1, 2, 60, 100, 5),
                                     NoteRow(550 * kBar + 2, 2, 60, 100, 5),
                                     NoteRow(550 * kBar + 3, 2, 60, 100, 5),
                                     NoteRow(599 * kBar, 2, 60, 100, 5)},
                                    kDivision);
    EXPECT_EQ(BusiestBar(longSong.source, 2), 550);
}

TEST(StyleExtractionHelpersTest, MetreKindComparesHalvesWithThirds) {
    struct Case {
        std::vector<int64_t> ticks;
        int division;
        int kind;
    } const cases[] = {
        {{0, 96, 144}, 96, 0}, {{0, 96, 192}, 96, 3}, {{0, 32, 64}, 96, 3},
        {{}, 96, 3},           {{0, 1, 2}, 2, 0},     {{0, 1}, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<TrackRow> rows;
        for (int64_t tick : c.ticks)
            rows.push_back(NoteRow(tick, 0, 60, 100, 1));
        MidiTrackData track = test::MakeTrack(kTrackStateNotes, rows);
        EXPECT_EQ(DetectMetreKind(track, c.division), c.kind) << c.division;
    }
}

// Names one per window; the source holds only count of them.
test::ExtractionSource NamedSource(std::vector<std::string> names, int count) {
    test::ExtractionSource made({NoteRow(0, 0, 60, 100, 10)}, kDivision, names);
    made.source.nameCount = count;
    return made;
}

std::vector<std::string> DistinctNames(int count) {
    static const char* const kRoots[] = {"C", "D", "E", "F", "G", "A", "B", "C#", "D#", "F#", "G#", "A#"};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(kRoots[i % 12]) + (i / 12 == 0 ? "" : std::to_string(i / 12)));
    return names;
}

TEST(StyleExtractionHelpersTest, ChordStyleByTheNumberOfDistinctChords) {
    struct Case {
        int distinct;
        int style;
    } const cases[] = {{0, 7},  {3, 7},  {4, 6},  {5, 6},  {6, 4}, {11, 4},
                       {15, 3}, {29, 3}, {30, 2}, {50, 1}, {90, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> names = DistinctNames(c.distinct);
        // Repeats and unknown windows add nothing.
        names.insert(names.begin(), {"UnKnown", "C", "C"});
        EXPECT_EQ(ChordVarietyClass(NamedSource(names, static_cast<int>(names.size())).source), c.style)
            << c.distinct;
    }
    // The search stops at an empty name and at the name count, not at what lies beyond.
    std::vector<std::string> names = DistinctNames(20);
    EXPECT_EQ(ChordVarietyClass(NamedSource(names, 4).source), 6);
    names[5] = "";
    EXPECT_EQ(ChordVarietyClass(NamedSource(names, 20).source), 6);
}

TEST(StyleExtractionHelpersTest, KeyModeFromTheFirstKnownChord) {
    struct Case {
        std::vector<std::string> names;
        int mode;
    } const cases[] = {
        {{"Am"}, 2}, {{"C#m"}, 2}, {{"Cm7"}, 2},  {{"UnKnown", "Dm"}, 2},
        {{"C"}, 1},  {{"CM7"}, 1}, {{"Edim"}, 1}, {{"UnKnown", "", "Am"}, 1},
        {{}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyModeFromChords(NamedSource(c.names, static_cast<int>(c.names.size())).source), c.mode)
            << (c.names.empty() ? "" : c.names.back());
    EXPECT_EQ(KeyModeFromChords(NamedSource({"UnKnown", "Am"}, 1).source), 1);
}

TEST(StyleExtractionHelpersTest, MelodyTableFromIntervalsAndTurns) {
    struct Case {
        std::vector<int> notes;
        std::vector<int32_t> intervals;
        std::vector<int32_t> turns;
    } const cases[] = {
        {{60}, {0, 100, 100, 100, 100, 100, 100, 100}, {50, 0, 0, 0, 0, 0, 0, 0}},
        {{60, 60, 60}, {0, 100, 100, 100, 100, 100, 100, 100}, {50, 0, 0, 0, 0, 0, 0, 0}},
        {{60, 62, 65, 64}, {75, 50, 75, 100, 100, 100, 100, 100}, {0, -25, 25, 0, 0, 0, 0, 0}},
        {{}, {100, 100, 100, 100, 100, 100, 100, 100}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<TrackRow> rows{NoteRow(0, 1, 40, 100, 10)};
        for (size_t i = 0; i < c.notes.size(); ++i)
            rows.push_back(NoteRow(static_cast<int64_t>(i) * kDivision, 0, c.notes[i], 100, 10));
        MidiTrackData track = test::MakeTrack(kTrackStateNotes, rows);
        StyleData style{};
        MelodyIntervalStatistics(track, 0, style);
        EXPECT_THAT(style.melodyChecks, ElementsAre(1, 1, 1, 1));
        EXPECT_THAT(style.melodyTable[0], ::testing::ElementsAreArray(c.intervals)) << c.notes.size();
        EXPECT_THAT(style.melodyTable[1], ::testing::ElementsAreArray(c.turns)) << c.notes.size();
    }
}

TEST(StyleExtractionHelpersTest, ChordOctaveAndScaleInTheKeyOfC) {
    MidiTrackData low =
        test::MakeTrack(kTrackStateNotes, {NoteRow(0, 2, 55, 0, 10), NoteRow(0, 2, 64, 100, 10)});
    EXPECT_EQ(OctaveShiftFromPitch(low, 2), -1);
    EXPECT_EQ(OctaveShiftFromPitch(low, 3), 0);
    MidiTrackData high =
        test::MakeTrack(kTrackStateNotes, {NoteRow(0, 2, 56, 100, 10), NoteRow(0, 2, 64, 100, 10)});
    EXPECT_EQ(OctaveShiftFromPitch(high, 2), 0);

    // G major: G A B C D E F# become C D E F G A B.
    ScaleString scale("xxxx909090990909");
    StyleData style{};
    ScaleFromKey(scale, 7, style);
    EXPECT_EQ(scale.View(), "xxxx909099090909");
    EXPECT_EQ(std::string_view(style.scaleString), "xxxx909099090909");
    EXPECT_EQ(style.scaleCode, 1);
}

} // namespace
} // namespace zep
