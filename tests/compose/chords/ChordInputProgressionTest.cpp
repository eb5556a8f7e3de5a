/*
 * Feeds chord records through PrepareChordInputProgression, which cuts the list in
 * CurrentStyle.chordList into sections, lists the order they are played in and adds up TotalBeats.
 * The records are written into global style data and the result is read from the global Workspace,
 * so the fixture starts from a zeroed list and empties the sections and the chord list afterwards.
 * Reading stops at an end mark or at the capacity of the list.
 */
#include "compose/chords/ChordInputProgression.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/theory/ChordRecord.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace zep {
namespace {

using ::testing::ElementsAre;

class ChordInputProgressionTest : public ::testing::Test {
protected:
    // Zero bytes act as the end mark, so SetChords can write its records and leave the end of the
    // list to this fill.
    ChordInputProgressionTest() { std::memset(CurrentStyle.chordList, 0, sizeof CurrentStyle.chordList); }
    // This body runs before the members are destroyed, so the lists are already empty when guard
    // goes.
    ~ChordInputProgressionTest() override {
        ClearPartEventListArray(Workspace.sectionChords);
        Workspace.ClearChordList();
    }

    // Even records get DmPs and odd ones GMPs, so a record that lands in the wrong place shows up
    // by its chord.
    static void SetChords(int count, uint16_t ticks) {
        for (int i = 0; i < count; ++i)
            WriteChordRecord(CurrentStyle.chordList, i,
                             MakeChordRecord(ticks, ChordCode(i % 2 == 0 ? "DmPs" : "GMPs")));
    }

    static std::vector<int32_t> SectionSizes() {
        std::vector<int32_t> sizes;
        for (int k = 0; k < Workspace.sectionCount; ++k)
            sizes.push_back(Workspace.sectionChords[static_cast<size_t>(k)].Count());
        return sizes;
    }

    // Declared first, so it is built before platform and destroyed after it.
    test::ComposeStateGuard guard;
    test::TestPlatform platform;
};

TEST_F(ChordInputProgressionTest, EveryFourChordsMakeASectionPlayedOnce) {
    SetChords(10, 192);
    WriteChordRecord(CurrentStyle.chordList, 3, MakeChordRecord(768, ChordCode("CMPS")));
    Workspace.finalChord = ChordCode("AmPs");
    PrepareChordInputProgression();
    EXPECT_EQ(Workspace.sectionCount, 3);
    EXPECT_THAT(SectionSizes(), ElementsAre(4, 4, 2));
    ASSERT_EQ(Workspace.sectionOrderCount, 3);
    EXPECT_THAT(std::vector<int32_t>(Workspace.sectionOrder.begin(), Workspace.sectionOrder.begin() + 3),
                ElementsAre(1, 2, 3));
    // Nine chords of 192 ticks are 2 beats each at 96 ticks a beat, and the changed one of 768
    // ticks is 8: 26 beats together.
    EXPECT_EQ(TotalBeats, 9 * 2 + 8);
    // The AmPs set above must not survive the call.
    EXPECT_EQ(Workspace.finalChord, kDefaultChord);
    const PartEvent& fourth = Workspace.sectionChords[0][3];
    EXPECT_EQ(fourth.length, 768);
    EXPECT_EQ(fourth.chordCode, ChordCode("CMPS"));
    EXPECT_EQ(Workspace.sectionChords[2][1].chordCode, ChordCode("GMPs"));

    // Custom chords are the tune's chords as they are: no closing chord is added.
    CurrentStyle.progressionMethod = kChordMethodCustom;
    EXPECT_EQ(AssembleChordList(Workspace.sectionChords), TotalBeats);
    EXPECT_EQ(Workspace.ChordCount(), 10);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(ChordInputProgressionTest, AnEmptyListPlansNothing) {
    // A note left from earlier work shows that old sections are emptied even when there is no
    // chord to read.
    Workspace.sectionChords[0].AddNote(96, 60);
    PrepareChordInputProgression();
    EXPECT_EQ(Workspace.sectionCount, 0);
    EXPECT_EQ(Workspace.sectionOrderCount, 0);
    EXPECT_EQ(TotalBeats, 0);
    EXPECT_TRUE(Workspace.sectionChords[0].Empty());
}

TEST_F(ChordInputProgressionTest, AFullListEndsWhereItsLastRecordEnds) {
    SetChords(kChordListCapacity, 96);
    PrepareChordInputProgression();
    // At four chords a section, 171 sections mean a capacity of 681 to 684 records. Each record
    // lasts 96 ticks, so the beats equal the number of records.
    EXPECT_EQ(Workspace.sectionCount, 171);
    EXPECT_EQ(TotalBeats, kChordListCapacity);
    EXPECT_EQ(platform.messages.Count(), 0u);

    // No end mark behind the last record that fits: message 16, and the chords read are kept.
    CurrentStyle.chordList[kChordListCapacity * kChordRecordSize] = 1;
    PrepareChordInputProgression();
    EXPECT_EQ(TotalBeats, kChordListCapacity);
    ASSERT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(platform.messages.Shown()[0].code, 16);
}

} // namespace
} // namespace zep
