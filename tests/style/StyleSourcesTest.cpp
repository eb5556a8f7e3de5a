/*
 * Covers the shared state behind style sources: the table of chord names, the slots that hold
 * loaded songs, and the pointer to the active role analyzer. A slot is stored from an analyzer and
 * the current range, picked at random, and then used, which copies it back into the current source
 * and the active analyzer. The fixture resets this global state before and after each test, so no
 * slot or name carries over.
 */
#include "style/StyleSources.h"

#include "music/common/Random.h"
#include "music/theory/ChannelRoleAnalyzer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace zep {
namespace {

class StyleSourcesTest : public ::testing::Test {
protected:
    StyleSourcesTest() { ResetSourceState(); }
    ~StyleSourcesTest() override { ResetSourceState(); }
};

// Name answers "UnKnown" for any index outside the count, even where the table holds bytes, as
// field 4 does here.
TEST_F(StyleSourcesTest, ChordNamesAreReadOnlyUpToTheCount) {
    SourceChordNameTable& table = SourceChordNames;
    for (int i = 0; i < 4; ++i)
        std::memcpy(table.names.data() + i * kChordNameFieldSize, i % 2 ? "F" : "C", 1);
    std::memset(table.names.data() + 4 * kChordNameFieldSize, 'x', kChordNameFieldSize);
    table.count = 4;
    EXPECT_EQ(table.Name(3), "F");
    EXPECT_EQ(table.Name(4), "UnKnown");
    EXPECT_EQ(table.Name(-1), "UnKnown");
    // A count above the capacity is cut down by Count, which also brings field 4 into reach.
    table.count = 5000;
    EXPECT_EQ(table.Count(), kSourceChordNameCapacity);
    // A field without its end reads as its 18 bytes, never beyond.
    EXPECT_EQ(table.Name(4), std::string(kChordNameFieldSize, 'x'));

    table.count = 4;
    // Starting at window 3 of 4, only the last name is left, although 10 were asked for. It moves
    // to the front. A start past the end, as in the second call, leaves the table empty.
    table.KeepWindows(3, 10);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Name(0), "F");
    table.KeepWindows(7, 2);
    EXPECT_EQ(table.Count(), 0);
}

// An empty table gives -1. With one slot filled, that slot comes up every time.
TEST_F(StyleSourcesTest, ASlotIsDrawnAgainOnlyWhenItIsTheOnlyOne) {
    EXPECT_EQ(PickSourceSlot(), -1);
    SourceSlots[6].path = "one.mid";
    SeedRandom(3);
    for (int i = 0; i < 5; ++i) {
        int slot = PickSourceSlot();
        EXPECT_EQ(slot, 6);
        UseSourceSlot(slot);
    }
    SourceSlots[2].path = "two.mid";
    std::set<int> drawn;
    // Slot 6 was used last, and with two slots filled the last one is never drawn, so the picks
    // must alternate between 2 and 6 whatever the seed.
    for (int i = 0; i < 20; ++i) {
        int slot = PickSourceSlot();
        EXPECT_NE(slot, LastSourceSlot);
        drawn.insert(slot);
        UseSourceSlot(slot);
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 6}));
}

TEST_F(StyleSourcesTest, UsingASlotSetsTheCurrentSourceAndTheAnalyzersRoles) {
    ScopedSourceAnalyzer analyzer;
    analyzer.Get().role[0] = kRoleMelody;
    analyzer.Get().used[0] = 1;
    // StoreSourceSlot has no range parameter: the slot takes over CurrentSourceRange, which
    // therefore has to be set before the call.
    CurrentSourceRange = {2, 5};
    StoreSourceSlot(4, "song.mid", analyzer.Get());

    ScopedSourceAnalyzer fresh;
    // The first analyzer is still alive, so the new one reports that it took over from another.
    EXPECT_TRUE(fresh.Replaced());
    // Cleared so that the range checked below can only have come from the slot.
    CurrentSourceRange = {};
    ASSERT_TRUE(UseSourceSlot(4));
    EXPECT_EQ(CurrentSourcePath, "song.mid");
    EXPECT_EQ(CurrentSourceRange, (SourceRange{2, 5}));
    EXPECT_EQ(fresh.Get().role[0], kRoleMelody);
    EXPECT_EQ(fresh.Get().used[0], 1);
    EXPECT_EQ(SourceRoleAnalyzer, &fresh.Get());
    EXPECT_FALSE(UseSourceSlot(10));
}

// The scope has to cope with a pointer that was set to null behind its back, and an inner scope
// has to hand the pointer back to the outer one.
TEST_F(StyleSourcesTest, TheAnalyzerPointerEndsWithItsOwnerEvenWhenCleared) {
    {
        ScopedSourceAnalyzer analyzer;
        EXPECT_FALSE(analyzer.Replaced());
        // What the extraction does at its end.
        SourceRoleAnalyzer = nullptr;
    }
    EXPECT_EQ(SourceRoleAnalyzer, nullptr);
    {
        ScopedSourceAnalyzer outer;
        { ScopedSourceAnalyzer inner; }
        EXPECT_EQ(SourceRoleAnalyzer, &outer.Get());
    }
    EXPECT_EQ(SourceRoleAnalyzer, nullptr);
}

} // namespace
} // namespace zep
