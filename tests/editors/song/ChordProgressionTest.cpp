/*
 * Checks the editing of a chord progression held in the shared Workspace, and its way to and from
 * the style's chord buffer and chord.dat. UseProgression encodes chords into
 * CurrentStyle.chordList and has them read into Workspace sections and ChordCells; the tests then
 * split, delete, recode, save or load, and Progression flattens the sections for comparison.
 * LoadChordFile fills just the buffer, so PrepareChordInputProgression has to follow it before
 * Progression shows the loaded chords. Refused edits are checked by comparing the state before and
 * after, along with the message shown.
 */
#include "editors/song/ChordProgression.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/theory/ChordRecord.h"
#include "style/StyleTable.h"
#include "support/FolderNames.h"
#include "support/FullDisk.h"
#include "support/SharedProgramFolder.h"
#include "support/TestPlatform.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zep {
namespace {

// The code is the four-letter chord code, such as "CMPd", not the name the grid displays. Lengths
// are whole beats of 96 ticks.
struct Chord {
    int beats;
    const char* code;
};

// The chords into the style's buffer, read back as the grid reads it.
void UseProgression(const std::vector<Chord>& chords) {
    // A record of length zero ends the list, so clearing the buffer first both terminates the new
    // chords and removes records left by a longer progression.
    std::fill(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList), uint8_t{0});
    for (size_t i = 0; i < chords.size(); ++i)
        WriteChordRecord(
            CurrentStyle.chordList, static_cast<int>(i),
            MakeChordRecord(static_cast<uint16_t>(chords[i].beats * 96), ChordCode(chords[i].code)));
    // The sections are rebuilt from the buffer first, then the cells from the sections, so the
    // split and delete calls find the same chords in both.
    PrepareChordInputProgression();
    RefreshChordCells();
}

// The progression as beats and codes, in order.
std::vector<std::pair<int, std::string>> Progression() {
    std::vector<std::pair<int, std::string>> out;
    // Section borders disappear in the result, so tests that care about them check sectionCount as
    // well. The division drops any part of a beat.
    for (int s = 0; s < Workspace.sectionCount; ++s)
        for (const PartEvent& e : Workspace.sectionChords[static_cast<size_t>(s)])
            out.emplace_back(e.length / 96, std::string(e.chordCode.View()));
    return out;
}

using P = std::vector<std::pair<int, std::string>>;

class ChordProgressionTest : public test::StyleEditorFixture {
protected:
    // Workspace and TotalBeats are global and would carry one test's chords into the next.
    ~ChordProgressionTest() override {
        Workspace.Reset();
        TotalBeats = 0;
    }
};

TEST_F(ChordProgressionTest, TheScrollRangeGrowsARowForEverySixteenBeatsBeyondFortyEight) {
    // Three rows of 16 beats fit without scrolling, and a started row counts as a whole one: 81
    // beats are 33 too many, which takes 3 more rows.
    const std::pair<int, int> cases[] = {{0, 0}, {48, 0}, {49, 1}, {64, 1}, {65, 2}, {81, 3}};
    for (auto [beats, limit] : cases)
        EXPECT_EQ(GridScrollLimit(beats), limit) << beats;
}

TEST_F(ChordProgressionTest, SplitChordAtBeatMakesABoundaryOrAppendsTheMissingBeats) {
    UseProgression({{4, "CMPd"}, {4, "FMPd"}});
    // Beat 0 is already a boundary, so the call returns the index of the chord starting there and
    // changes nothing.
    EXPECT_EQ(SplitChordAtBeat(0, 0), 0);
    EXPECT_EQ(Progression(), (P{{4, "CMPd"}, {4, "FMPd"}}));
    // Beat 2 lies inside the first chord. Both halves keep its code, and the returned index is
    // that of the second half, which also becomes the selected chord.
    EXPECT_EQ(SplitChordAtBeat(2, 0), 1);
    EXPECT_EQ(SelectedChordIndex, 1);
    EXPECT_EQ(Progression(), (P{{2, "CMPd"}, {2, "CMPd"}, {4, "FMPd"}}));
    // Past the end by two beats, the beat itself included.
    EXPECT_EQ(SplitChordAtBeat(10, 1), 3);
    // The new chord runs from the old end at 8 through beat 10, so it has 10 + 1 - 8 = 3 beats and
    // index 3. It goes into a section of its own.
    EXPECT_EQ(Progression(), (P{{2, "CMPd"}, {2, "CMPd"}, {4, "FMPd"}, {3, "CMPS"}}));
    EXPECT_EQ(TotalBeats, 11);
    EXPECT_EQ(Workspace.sectionCount, 2);
    // At the very end without extending nothing is added.
    EXPECT_EQ(SplitChordAtBeat(11, 0), 4);
    EXPECT_EQ(TotalBeats, 11);
}

TEST_F(ChordProgressionTest, SplitPastTheEndOfSixtyFourBeatsAppendsASevenBeatChord) {
    std::vector<Chord> chords(16, {4, "GMPs"});
    UseProgression(chords);
    ASSERT_EQ(TotalBeats, 64);
    // The gap from 64 through beat 70 is 7 beats. It becomes one chord at index 16, after the
    // sixteen chords already there.
    EXPECT_EQ(SplitChordAtBeat(70, 1), 16);
    EXPECT_EQ(Progression().back(), (std::pair<int, std::string>{7, "CMPS"}));
    EXPECT_EQ(Workspace.sectionCount, 5);
}

TEST_F(ChordProgressionTest, DeletingBeatsDropsTheirChordsAndEmptySections) {
    UseProgression({{4, "CMPd"}, {4, "FMPd"}, {4, "GMPs"}, {4, "CMPd"}, {2, "AmPs"}});
    const int from = SplitChordAtBeat(2, 1);
    // The order of the two splits matters: the first one adds a chord, so beat 16 starts chord 5
    // here, while before that split it started chord 4.
    const int to = SplitChordAtBeat(16, 0);
    RemoveChordCells(from, to);
    // Both ends are included, so 14 of the 18 beats go. The two beats before and the two after
    // remain, in separate sections.
    DeleteBeatsFromProgression(2, 15);
    RefreshChordCells();
    EXPECT_EQ(Progression(), (P{{2, "CMPd"}, {2, "AmPs"}}));
    EXPECT_EQ(TotalBeats, 4);
    EXPECT_EQ(Workspace.sectionCount, 2);
    ASSERT_EQ(ChordCells.size(), 2u);
    EXPECT_STREQ(ChordCells[1].name, "Am 7");
}

TEST_F(ChordProgressionTest, SetCodeForBeatsChangesEveryChordWithABeatInTheRange) {
    UseProgression({{4, "CMPd"}, {4, "FMPd"}, {4, "GMPs"}});
    // Beat 3 is the last of the first chord and beat 4 the first of the second. Both chords change
    // as a whole, since this call does not split at the ends of the range.
    SetCodeForBeats(3, 4, ChordCode("dmPs"));
    EXPECT_EQ(Progression(), (P{{4, "dmPs"}, {4, "dmPs"}, {4, "GMPs"}}));
}

TEST_F(ChordProgressionTest, TheBufferNeverTakesAChordOfNoLengthAndSplitsOneTooLongForARecord) {
    UseProgression({{4, "CMPd"}});
    // Written as it is, a length of zero would read as the end of the list and hide the chord
    // after it.
    Workspace.sectionChords[0][0].length = 0;
    PartEvent longChord;
    // 700 beats are 67200 ticks, more than the 65535 a record's 16-bit length can hold, so two
    // records are needed.
    longChord.length = 700 * 96;
    longChord.chordCode = ChordCode("FMPd");
    Workspace.sectionChords[0].AddCopy(longChord);
    ASSERT_EQ(ProgressionToBuffer(), 1);
    std::span<const uint8_t> list(CurrentStyle.chordList);
    ASSERT_EQ(CountChordRecords(list), 2);
    ChordRecord first, second;
    ReadChordRecord(list, 0, first);
    ReadChordRecord(list, 1, second);
    EXPECT_EQ(first.code.View(), "FMPd");
    // Where the chord is divided is left open; just the sum of the two lengths has to be kept.
    EXPECT_EQ(first.Length() + second.Length(), 700 * 96);
}

TEST_F(ChordProgressionTest, EditsBeyondTheCapacitiesAreRefusedBeforeAnythingChanges) {
    // 200 sections of one chord each: no section is left for beats past the end.
    UseProgression({{1, "CMPd"}});
    for (int s = 1; s < kMaxSections; ++s) {
        Workspace.sectionChords[static_cast<size_t>(s)].AddCopy(Workspace.sectionChords[0][0]);
        ++Workspace.sectionCount;
    }
    // The sections were added directly, without the editing calls, so the beat count has to be set
    // by hand: one beat for each section.
    TotalBeats = kMaxSections;
    const P before = Progression();
    EXPECT_EQ(SplitChordAtBeat(kMaxSections + 3, 1), -1);
    EXPECT_EQ(Progression(), before);
    EXPECT_EQ(TotalBeats, kMaxSections);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"undefined error!"});

    // 683 chords do not fit the buffer, which keeps what it held.
    std::vector<Chord> many(kChordListCapacity, {1, "FMPd"});
    UseProgression(many);
    const std::vector<uint8_t> held(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList));
    PartEvent extra = Workspace.sectionChords[0][0];
    // The extra chord goes into Workspace alone. A record takes 6 bytes, so 682 chords use 4092
    // bytes and still leave room for the end mark, while 683 would need 4098.
    Workspace.sectionChords[static_cast<size_t>(Workspace.sectionCount - 1)].AddCopy(extra);
    EXPECT_EQ(ProgressionToBuffer(), 0);
    EXPECT_EQ(SaveChordFile(), 0);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList)),
              held);
    EXPECT_FALSE(std::filesystem::exists(platform.folder / "chord.dat"));
}

TEST_F(ChordProgressionTest, ChordFileRoundTrip) {
    UseProgression({{4, "CMPd"}, {2, "AmPs"}, {2, "dmPs"}, {8, "GMPS"}, {4, "NoCd"}});
    ASSERT_EQ(SaveChordFile(), 1);
    const auto path = platform.folder / "chord.dat";
    // The file has the same size however few chords it holds.
    ASSERT_EQ(std::filesystem::file_size(path), 4096u);
    // A different progression is put in between, so the comparison below can't pass on chords that
    // were simply still in the buffer.
    UseProgression({{1, "EMPd"}});
    ASSERT_EQ(LoadChordFile(), 1);
    PrepareChordInputProgression();
    EXPECT_EQ(Progression(), (P{{4, "CMPd"}, {2, "AmPs"}, {2, "dmPs"}, {8, "GMPS"}, {4, "NoCd"}}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(ChordProgressionTest, ASaveThatCannotBeWrittenKeepsTheSavedProgression) {
    UseProgression({{4, "CMPd"}, {4, "GMPs"}});
    ASSERT_EQ(SaveChordFile(), 1);
    const auto path = platform.folder / "chord.dat";
    const auto saved = test::FileBytes(path);
    UseProgression({{2, "FMPd"}});
    {
        // The full disk lasts for this block, so the comparisons after it read the folder under
        // normal conditions.
        test::ScopedFullDisk full;
        EXPECT_EQ(SaveChordFile(), 0);
    }
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"file error!"});
    EXPECT_EQ(test::FileBytes(path), saved);
    // A failed save must not leave a partly written file next to the kept one.
    EXPECT_TRUE(test::NamesBeside(path).empty());
}

TEST_F(ChordProgressionTest, AMalformedChordFileIsRefusedAndChangesNothing) {
    // Builds the stored form by hand: the length with its high byte first, so 96 becomes 0x00
    // 0x60, then four code letters. Two zero bytes form the end mark.
    auto records = [](std::initializer_list<std::pair<int, const char*>> list, bool end) {
        std::vector<uint8_t> bytes;
        for (auto [ticks, code] : list) {
            bytes.push_back(static_cast<uint8_t>(ticks >> 8));
            bytes.push_back(static_cast<uint8_t>(ticks));
            bytes.insert(bytes.end(), code, code + 4);
        }
        if (end)
            bytes.insert(bytes.end(), {0, 0});
        return bytes;
    };
    std::vector<uint8_t> unterminated;
    for (int i = 0; i < 683; ++i) {
        auto one = records({{96, "CMPd"}}, false);
        unterminated.insert(unterminated.end(), one.begin(), one.end());
    }
    const std::vector<std::vector<uint8_t>> bad = {
        {},                               // empty
        records({{96, "CMPd"}}, false),   // no end
        records({{96, "HMPd"}}, true),    // no such root
        records({{96, "CXPd"}}, true),    // no such third
        records({{96, "CMP?"}}, true),    // no such seventh
        std::vector<uint8_t>(4096, 0x41), // letters all through
        unterminated,                     // end beyond the buffer
    };
    UseProgression({{4, "EMPd"}});
    const std::vector<uint8_t> before(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList));
    const auto path = platform.folder / "chord.dat";
    for (size_t i = 0; i < bad.size(); ++i) {
        test::WriteBytes(path, bad[i]);
        EXPECT_EQ(LoadChordFile(), 0) << i;
        EXPECT_EQ(std::vector<uint8_t>(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList)),
                  before)
            << i;
    }
    // One message for each malformed file. A missing file, tried next, gets a different text.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>(bad.size(), "error in initialize editing"));
    std::filesystem::remove(path);
    EXPECT_EQ(LoadChordFile(), 0);
    EXPECT_EQ(platform.messages.Texts().back(), "file error!");
}

TEST_F(ChordProgressionTest, SaveAndLoadOfASharedProgramFolderUseTheUsersOwnChordFile) {
    // One installed beside the program is read until the user saves one.
    UseProgression({{2, "FMPd"}});
    ASSERT_EQ(SaveChordFile(), 1);
    const auto installed = test::FileBytes(platform.folder / "chord.dat");
    // Created after the first save, so that chord.dat lies beside the program and counts as the
    // installed one. Later saves go to the user's data folder.
    test::SharedProgramFolder shared;
    UseProgression({{1, "EMPd"}});
    ASSERT_EQ(LoadChordFile(), 1);
    PrepareChordInputProgression();
    EXPECT_EQ(Progression(), (P{{2, "FMPd"}}));

    UseProgression({{4, "CMPd"}, {4, "GMPs"}});
    ASSERT_EQ(SaveChordFile(), 1);
    EXPECT_EQ(std::filesystem::file_size(shared.DataFolder() / "chord.dat"), 4096u);
    EXPECT_EQ(test::FileBytes(platform.folder / "chord.dat"), installed);
    UseProgression({{1, "EMPd"}});
    // Both files exist now, and the user's own has to win over the installed one.
    ASSERT_EQ(LoadChordFile(), 1);
    PrepareChordInputProgression();
    EXPECT_EQ(Progression(), (P{{4, "CMPd"}, {4, "GMPs"}}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

} // namespace
} // namespace zep
