/*
 * Checks the path from a tune's section order to its drum track. BuildBarSectionList turns the
 * order into a list of bar lengths with four-character markers, and WriteDrumPart walks such a
 * list and writes the cells of the pattern chosen in CurrentStyle. AddDrumTrack does this for the
 * tune's own list in Workspace and adds the finished track. Play hands over a list of its own, but
 * some patterns also look at Workspace.barSections, so those tests have to fill both.
 */
#include "compose/drums/DrumsMain.h"
#include "compose/chords/BarSectionList.h"
#include "compose/drums/DrumRhythms.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zep {
namespace {

using test::EndRow;
using test::NoteRow;
using test::RowsOfType;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;

class DrumsMainTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the state guard already exists when the
    // style is changed here.
    DrumsMainTest() {
        CurrentStyle.partVoice[kDrumChannel] = 2;
        CurrentStyle.rhythmPattern = kRhythm8Beat;
    }

    // The pattern over a list of entries (length, marker); the drum notes, rests dropped.
    std::vector<TrackRow> Play(const std::vector<std::pair<int, std::string>>& entries) {
        PartEventList list;
        for (const auto& [length, marker] : entries)
            list.AddBarMarker(length, marker);
        MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
        WriteDrumPart(9, list, track);
        // Removing the rests does not move the other notes: they keep the ticks they had with the
        // rests in place.
        track.DropEmptyNotes();
        return TrackRows(track);
    }

    test::TestPlatform platform;
    test::ComposeStateGuard state;
};

std::string MarkerOf(const PartEvent& event) {
    // Exactly four characters are taken, because a marker can hold a small number as a raw byte
    // and need not end in a zero.
    return std::string(event.marker, 4);
}

void AddChordEvents(PartEventList& list, std::initializer_list<int> lengths) {
    for (int length : lengths) {
        PartEvent chord;
        chord.length = length;
        chord.kind = kPartEventChord;
        list.AddCopy(chord);
    }
}

TEST_F(DrumsMainTest, BarSectionListFollowsTheSectionOrder) {
    auto sections = std::make_unique<PartEventListArray>();
    AddChordEvents((*sections)[0], {384, 384});
    AddChordEvents((*sections)[1], {768});
    Workspace.sectionOrderCount = 0;
    for (int section : {1, 2, 1})
        Workspace.AppendSectionOrder(section);
    // The first letter names the section and an E in second place marks its last bar. Sections 1,
    // 2, 1 give two bars, one bar and two bars, and the closing bar is then added twice more,
    // which makes seven entries.
    BuildBarSectionList(*sections);
    std::vector<std::pair<int, std::string>> bars;
    for (const PartEvent& event : Workspace.barSections)
        bars.emplace_back(event.length, MarkerOf(event));
    EXPECT_THAT(bars, ElementsAre(std::pair{384, std::string("AXXX")}, std::pair{384, std::string("AEXX")},
                                  std::pair{768, std::string("BEXX")}, std::pair{384, std::string("AXXX")},
                                  std::pair{384, std::string("AEXX")}, std::pair{384, std::string("AEXX")},
                                  std::pair{384, std::string("AEXX")}));

    CurrentStyle.meter = 2;
    BuildBarSectionList(*sections);
    EXPECT_EQ(Workspace.barSections.Count(), 7);
    // In meter 2 the number of entries stays at seven, but the last added one is 288 long.
    EXPECT_EQ(Workspace.barSections[6].length, 288);

    AppMode = kModeConvert;
    BuildBarSectionList(*sections);
    // Convert mode leaves out the two added closing entries, so the five bars of the order remain.
    EXPECT_EQ(Workspace.barSections.Count(), 5);

    // A section outside the plan is reported and skipped.
    Workspace.sectionOrder[1] = 0;
    Workspace.sectionOrder[2] = 201;
    BuildBarSectionList(*sections);
    // The order is now 1, 0, 201, so just the two bars of section 1 are left, and each bad number
    // gives one message. The mode is still convert, so no closing entries are added.
    EXPECT_EQ(Workspace.barSections.Count(), 2);
    EXPECT_THAT(platform.messages.Texts(), ElementsAre("undefined error!", "undefined error!"));
}

TEST_F(DrumsMainTest, FixedPatternsHoldAFullCycle) {
    for (int code = kFirstRhythm; code <= kLastRhythm; ++code) {
        // A null result means that the pattern has no fixed cells for this feel, and it is passed
        // over. Where a list exists, it has to fill the whole cycle.
        if (const DrumCellList* straight = FixedDrumCells(code, false)) {
            EXPECT_EQ(straight->cells.size(), size_t{kStraightCells}) << code;
        }
        if (const DrumCellList* triplet = FixedDrumCells(code, true)) {
            EXPECT_EQ(triplet->cells.size(), size_t{kTripletCells}) << code;
        }
    }
}

TEST_F(DrumsMainTest, EightBeatStraightOverOneBar) {
    std::vector<TrackRow> rows = Play({{384, "AEXX"}});
    std::vector<std::vector<int>> steps(8);
    for (const TrackRow& row : rows) {
        // A step is 48 ticks, 47 of sound and 1 of gap, so a bar of 384 has eight steps and a note
        // at 144 goes into steps[3]. The check comes first because the division would hide a note
        // that is off the grid.
        ASSERT_EQ(row.tick % 48, 0);
        ASSERT_EQ(row.duration, 47);
        steps[static_cast<size_t>(row.tick / 48)].push_back(row.note);
    }
    // Bass drum and hi-hat, hi-hat, snare and hi-hat, hi-hat.
    EXPECT_THAT(steps,
                ElementsAre(ElementsAre(36, 42), ElementsAre(42), ElementsAre(40, 42), ElementsAre(42),
                            ElementsAre(36, 42), ElementsAre(42), ElementsAre(40, 42), ElementsAre(42)));
}

TEST_F(DrumsMainTest, ARemainderShorterThanAStepIsDropped) {
    std::vector<TrackRow> rows = Play({{100, "AXXX"}, {96, "AEXX"}});
    std::vector<int64_t> ticks;
    for (const TrackRow& row : rows)
        if (row.note == 42)
            ticks.push_back(row.tick);
    // The entry of 100 has room for two steps of 48, and the 4 ticks left over take up no time:
    // the second entry starts at 96, not at 100.
    EXPECT_THAT(ticks, ElementsAre(0, 48, 96, 144));
}

TEST_F(DrumsMainTest, TripletPlayRestartsTheCellsAtEveryEntry) {
    CurrentStyle.rhythmPattern = 2;
    CurrentStyle.tripletFeel = 3;
    std::vector<TrackRow> rows = Play({{384, "AXXX"}, {96, "AEXX"}});
    // Open hi-hats of the first twelve cells (2, 5, 11), then the second entry starts at cell 0 again.
    std::vector<int64_t> open;
    std::vector<int64_t> kicks;
    for (const TrackRow& row : rows) {
        EXPECT_EQ(row.duration, 31);
        if (row.note == 46)
            open.push_back(row.tick);
        if (row.note == 36)
            kicks.push_back(row.tick);
    }
    // A triplet step is 32 ticks, so cells 2, 5 and 11 fall on 64, 160 and 352. The second entry
    // starts at 384 and its cell 2 falls on 448.
    EXPECT_THAT(open, ElementsAre(64, 160, 352, 448));
    // 256 and 288 are cells 8 and 9 of the first entry; 384 is cell 0 of the second.
    EXPECT_THAT(kicks, ElementsAre(0, 256, 288, 384));
}

TEST_F(DrumsMainTest, DrumProgramForStyle) {
    // Rows are close to each other on purpose. Pattern 1 with triplet feel and kit 1 gives 40 on
    // GS and XG but 0 on GM, and without the triplet feel it gives 0. Pattern 18 gives 49 on GS
    // and 0 on XG.
    struct Case {
        int pattern, triplet, meter, kit, type, program;
    } cases[] = {
        {1, 3, 0, 2, kOutputSmfGs, 0},   {1, 3, 0, 1, kOutputSmfGs, 40}, {1, 3, 0, 1, kOutputSmfXg, 40},
        {1, 3, 0, 1, kOutputSmfGm, 0},   {1, 3, 1, 2, kOutputSmfXg, 40}, {1, 0, 1, 1, kOutputSmfXg, 0},
        {18, 0, 0, 1, kOutputSmfGs, 49}, {18, 0, 0, 1, kOutputSmfXg, 0}, {2, 3, 1, 1, kOutputSmfGs, 0},
    };
    for (const Case& c : cases) {
        CurrentStyle.rhythmPattern = c.pattern;
        CurrentStyle.tripletFeel = c.triplet;
        CurrentStyle.meter = c.meter;
        CurrentStyle.partVoice[kDrumChannel] = c.kit;
        OutputType = c.type;
        EXPECT_EQ(DrumProgramForStyle(), c.program) << c.pattern << " " << c.kit << " " << c.type;
    }
}

TEST_F(DrumsMainTest, CreatePlaysTheUserTableOfTheSection) {
    CurrentStyle.rhythmPattern = kRhythmCreate;
    UserDrumPattern[0].fill(2);  // bass drum
    UserDrumPattern[1].fill(3);  // snare
    UserDrumPattern[2].fill(24); // side stick
    auto notesOf = [](const std::vector<TrackRow>& rows) {
        std::set<int> notes;
        for (const TrackRow& row : rows)
            notes.insert(row.note);
        return notes;
    };
    std::vector<TrackRow> song = Play({{96, "AXXX"}, {96, "BEXX"}, {96, "CEXX"}, {96, "DEXX"}});
    // A step is 24 ticks here, so each entry of 96 has four notes and the four entries have
    // sixteen. Indexing by i / 4 then gives the entry a note belongs to.
    ASSERT_EQ(song.size(), 16u);
    for (size_t i = 0; i < song.size(); ++i) {
        // Sections A, B and C take the first, second and third table; D has none of its own and
        // shares the third.
        const int expected[] = {36, 40, 37, 37};
        EXPECT_EQ(song[i].note, expected[i / 4]) << i;
        EXPECT_EQ(song[i].tick, static_cast<int64_t>(24 * i));
    }
    // When the first marker starts with x, its second byte picks the table for the later entry as
    // well: 1 means the second table, so the A entry plays the snare, 40, and not the bass drum.
    std::string table1("x\x01xx", 4);
    EXPECT_EQ(notesOf(Play({{96, table1}, {96, "AEXX"}})), std::set<int>{40});
    std::string table7("x\x07xx", 4);
    // 7 is beyond the three tables and ends up on the last one, the side stick.
    EXPECT_EQ(notesOf(Play({{96, table7}})), std::set<int>{37});
    // A second byte that is no table number selects the first table, and the B entry follows it.
    EXPECT_EQ(notesOf(Play({{96, "xxxx"}, {96, "BEXX"}})), std::set<int>{36});
    // At start-up the tables are silent.
    ResetUserDrumPatterns();
    // The silent cells are written as rests, which Play drops, so nothing is left.
    EXPECT_TRUE(Play({{384, "AEXX"}}).empty());
}

TEST_F(DrumsMainTest, CustomGridPlaysItsRowsOnTheGrid) {
    CurrentStyle.rhythmPattern = kRhythmCustom;
    GridBlock& grid = CurrentStyle.customGrid.blocks[kGridModeDrums];
    // The grid is emptied first, so that the cells set below are the sole source of notes.
    std::fill(std::begin(grid.cells), std::end(grid.cells), 0);
    grid.rowAssign[0] = 7;
    for (int step : {0, 4, 8, 12})
        grid.cells[step] = 1;
    grid.rowAssign[3] = 1;
    // Cells lie row after row, so this is step 2 of row 3, which sounds at tick 48 because a step
    // is 24 ticks.
    grid.cells[kGridSteps * 3 + 2] = 1;
    std::vector<TrackRow> rows = Play({{384, "AXXX"}, {192, "AEXX"}});
    // The second entry begins with grid step 0 at tick 384. Being 192 long, it covers eight steps
    // and so plays the marks at steps 0, 2 and 4, but not those at 8 and 12.
    EXPECT_THAT(rows, ElementsAre(NoteRow(0, 9, 42, 49, 23), NoteRow(48, 9, 36, 64, 23),
                                  NoteRow(96, 9, 42, 49, 23), NoteRow(192, 9, 42, 49, 23),
                                  NoteRow(288, 9, 42, 49, 23), NoteRow(384, 9, 42, 49, 23),
                                  NoteRow(432, 9, 36, 64, 23), NoteRow(480, 9, 42, 49, 23)));
}

TEST_F(DrumsMainTest, UnknownPatternsPlayNoDrumsAndSaySo) {
    // Both codes lie just outside the range, since 1 and 34 are patterns that play.
    for (int code : {0, 35}) {
        CurrentStyle.rhythmPattern = code;
        EXPECT_TRUE(Play({{384, "AEXX"}}).empty()) << code;
    }
    EXPECT_EQ(platform.messages.Count(), 2u);
    EXPECT_THAT(platform.messages.Texts(), ::testing::Each(std::string("undefined error!")));
}

TEST_F(DrumsMainTest, EightBeatInThreeFourTripletsEndsOnAWindChime) {
    CurrentStyle.rhythmPattern = kRhythm8Beat;
    CurrentStyle.tripletFeel = 3;
    CurrentStyle.meter = 1;
    OutputType = kOutputSmfGm;
    std::vector<TrackRow> rows = Play({{288, "AXXX"}, {288, "AEXX"}});
    ASSERT_FALSE(rows.empty());
    // Two entries and the repeated last one, each of nine steps, then the long closing note.
    EXPECT_EQ(rows.back(), NoteRow(3 * 288, 9, 84, 90, 285));
    for (const TrackRow& row : rows) {
        EXPECT_NE(row.note, 40) << "General MIDI plays rides in place of snares";
        // The closing note starts at 864 exactly, so the limit is one tick later.
        EXPECT_LT(row.tick, 3 * 288 + 1);
    }
}

TEST_F(DrumsMainTest, RulePatternsKeepTheirStepGrid) {
    struct Case {
        // The third number is the tick grid for the pattern and feel, for example 48 for straight
        // eighth notes and 32 for triplets.
        int code, triplet, step;
    } cases[] = {{4, 0, 48},  {21, 0, 48}, {15, 0, 48}, {15, 3, 32}, {30, 0, 24}, {30, 3, 16},
                 {31, 0, 24}, {31, 3, 32}, {32, 0, 48}, {32, 3, 32}, {29, 3, 16}, {34, 0, 48}};
    for (const Case& c : cases) {
        SeedRandom(static_cast<uint32_t>(c.code));
        CurrentStyle.rhythmPattern = c.code;
        CurrentStyle.tripletFeel = c.triplet;
        // The tune's list gets a single bar while three entries are played, so the second and
        // third lie beyond its end, and patterns that look there have to cope with that.
        Workspace.barSections.Clear();
        Workspace.barSections.AddBarMarker(384, "BEXX");
        std::vector<TrackRow> rows = Play({{384, "AXXX"}, {384, "BEXX"}, {384, "CEXX"}});
        SCOPED_TRACE(::testing::Message() << "pattern " << c.code << " triplet " << c.triplet);
        ASSERT_FALSE(rows.empty());
        for (const TrackRow& row : rows) {
            // A note may skip steps and still pass; what fails is a note that falls between them.
            EXPECT_EQ(row.tick % c.step, 0);
            EXPECT_LT(row.tick, 3 * 384);
            EXPECT_TRUE(row.value >= 0 && row.value <= 127);
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(DrumsMainTest, GlamRockPlaysTheChorusOfSectionB) {
    CurrentStyle.rhythmPattern = kRhythmGlamRock;
    Workspace.barSections.Clear();
    Workspace.barSections.AddBarMarker(384, "AEXX");
    Workspace.barSections.AddBarMarker(384, "BEXX");
    // The third entry lies beyond the tune's bar list and plays the verse.
    std::vector<TrackRow> rows = Play({{384, "AEXX"}, {384, "BEXX"}, {384, "BEXX"}});
    // One counter for each entry; all entries are 384 long, so the tick divided by 384 gives the
    // index.
    int snares[3] = {0, 0, 0};
    for (const TrackRow& row : rows)
        if (row.note == 40)
            ++snares[row.tick / 384];
    // Four snares mark the chorus and two the verse. The third entry carries a B marker too but
    // has two, so the section is read from Workspace.barSections by position and not from the
    // entry.
    EXPECT_THAT(snares, ElementsAre(2, 4, 2));
}

TEST_F(DrumsMainTest, TheDrumTrackOfATune) {
    // With this setting the drums wait for one bar, so the first note falls on 384 instead of 0.
    AppSettings.StartAtSecondBar = 1;
    Workspace.barSections.AddBarMarker(384, "AXXX");
    Workspace.barSections.AddBarMarker(384, "AEXX");
    PartTrackArray tracks;
    AddDrumTrack(tracks);
    ASSERT_EQ(tracks.size(), 1u);
    std::vector<TrackRow> notes = RowsOfType(*tracks[0], kEventNote);
    // Each bar has eight hi-hats and four bass or snare drums, twelve notes in all, and there are
    // two bars.
    ASSERT_EQ(notes.size(), 24u);
    EXPECT_EQ(notes.front(), NoteRow(384, 9, 36, 90, 47));
    // The last of the sixteen steps starts 15 * 48 ticks after the first note, and the track ends
    // 384 ticks after that step begins.
    EXPECT_EQ(TrackRows(*tracks[0]).back(), EndRow(384 + 15 * 48 + 384));

    // With the voice off nothing is added, so the array keeps the one track from the call above.
    CurrentStyle.partVoice[kDrumChannel] = kVoiceOff;
    AddDrumTrack(tracks);
    EXPECT_EQ(tracks.size(), 1u);
}

} // namespace
} // namespace zep
