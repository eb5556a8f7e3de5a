/*
 * Tests the style table, the current style and the style selections. InitStyleTable fills a flat
 * table of groups and slots, StyleTableEntry finds a record in it, and SetCurrentStyle copies a
 * record into CurrentStyle while adjusting its key and bar count and choosing the knowledge names
 * in Workspace. These globals are shared by all the tests here and no fixture restores them, so
 * each test sets up what it reads.
 */
#include "style/StyleTable.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/theory/ChordRecord.h"
#include "style/StyleSelection.h"
#include "style/builtin/BuiltinStyles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace zep {

namespace {

// Compares the raw records, including any bytes after the end of a text, so it is stricter than
// comparing names and fields.
bool SameBytes(const StyleData& a, const StyleData& b) {
    return std::memcmp(&a, &b, sizeof(StyleData)) == 0;
}

} // namespace

// Slot 0 of every group holds that group's random entry, while the unused slots hold an empty
// style that can still be composed from.
TEST(StyleTableTest, InitFillsRandomEntriesAndEmptyStyles) {
    InitStyleTable();
    struct Case {
        const char* name;
        const char* descriptionStart;
    };
    const Case entries[kStyleGroups] = {
        {"Random Pops", "Different music style is generated every time and played. To read a file"},
        {"Random Pops", "Different music style"},
        {"Random Jazz", "Jazz music style is automately generated and played"},
        {"Random Classic", "Classic music style"},
        {"Random Ethnic", "East region"},
        {"Random Ethnic", "West region"},
        {"Random Game", "Game music"},
        {"Random Healing", "Healing music"},
        {"Random Techno", "Techno music"},
    };
    for (int group = 0; group < kStyleGroups; ++group) {
        const StyleData& entry = *StyleTableEntry(group, 0);
        EXPECT_EQ(entry.StyleName(), entries[group].name);
        EXPECT_TRUE(entry.Description().starts_with(entries[group].descriptionStart)) << group;
        // The kind is the group number plus one, because 0 marks a style that is not random, as
        // the empty slots below show.
        EXPECT_EQ(entry.randomKind, group + 1);
        EXPECT_EQ(entry.tempo, 750000);
    }
    EXPECT_EQ(StyleTableEntry(2, 0)->Description(), "Jazz music style is automately generated and played");
    EXPECT_EQ(
        StyleTableEntry(1, 0)->Description(),
        "Different music style is generated every time and played. To read a file and use it later, set "
        "up to record generated music styles in a file.");

    for (int slot = 8; slot < kStyleSlots; ++slot) {
        const StyleData& empty = *StyleTableEntry(1, slot);
        EXPECT_EQ(empty.StyleName(), "");
        EXPECT_EQ(empty.Description(), "No music style is defined.");
        EXPECT_EQ(empty.randomKind, 0);
        EXPECT_EQ(CountChordRecords(empty.chordList), 40) << "empty styles are finished";
    }
    EXPECT_TRUE(SameBytes(StyleClipboard, *StyleTableEntry(0, 1)));
    // The table is laid out group after group with 24 slots each, so group 3, slot 5 is element
    // 77.
    EXPECT_EQ(&StyleTable[24 * 3 + 5], StyleTableEntry(3, 5));
    // Group and slot are checked separately. Slot 24 of group 0 would otherwise land on slot 0 of
    // group 1.
    EXPECT_EQ(StyleTableEntry(9, 0), nullptr);
    EXPECT_EQ(StyleTableEntry(0, 24), nullptr);
    EXPECT_EQ(StyleTableEntry(-1, 3), nullptr);
    EXPECT_STREQ(StyleGroupNames[7], "Healing Music");
}

// The key mode after the call decides the final chord, and key and meter together decide the file
// names.
TEST(StyleTableTest, MakingAStyleCurrentChoosesKnowledgeNamesByItsKey) {
    struct Case {
        int keyMode, chordStyle, meter;
        int keyAfter;
        const char* finalChord;
        const char* timecht;
        const char* restime;
    };
    // Key mode 0 with chord style 2 ends up as mode 2. The minor names end in .DB2 only for meter
    // 0: meters 1 and 2 use the 3 and 7 files with a plain .DB ending in either key. Chord style 6
    // also has a final chord of its own, "CMPs" instead of "CMPS".
    const Case cases[] = {
        {1, 7, 0, 1, "CMPS", "TIMECHT.DB", "RESTIME.DB"},
        {2, 7, 0, 2, "AmPs", "TIMECHT.DB2", "RESTIME.DB2"},
        {0, 2, 0, 2, "AmPs", "TIMECHT.DB2", "RESTIME.DB2"},
        // "Three Chords" is always composed in major.
        {2, 6, 0, 1, "CMPs", "TIMECHT.DB", "RESTIME.DB"},
        {1, 6, 0, 1, "CMPs", "TIMECHT.DB", "RESTIME.DB"},
        {2, 7, 1, 2, "AmPs", "TIMECHT3.DB", "RESTIME3.DB"},
        {1, 7, 2, 1, "CMPS", "TIMECHT7.DB", "RESTIME7.DB"},
    };
    // One source record serves all the cases, so the key has to be adjusted in CurrentStyle and
    // not in the record passed in.
    auto style = std::make_unique<StyleData>();
    ResetStyleData(*style);
    style->SetStyleName("Keyed");
    for (const Case& c : cases) {
        style->keyMode = c.keyMode;
        style->chordStyle = c.chordStyle;
        style->meter = c.meter;
        SetCurrentStyle(*style);
        EXPECT_EQ(CurrentStyle.keyMode, c.keyAfter) << c.keyMode << "/" << c.chordStyle;
        EXPECT_EQ(Workspace.finalChord, ChordCode(c.finalChord)) << c.keyMode << "/" << c.chordStyle;
        EXPECT_EQ(Workspace.TimechtName(), c.timecht);
        EXPECT_EQ(Workspace.RestimeName(), c.restime);
        EXPECT_EQ(CurrentStyle.StyleName(), "Keyed");
        EXPECT_EQ(style->keyMode, c.keyMode) << "the source keeps its key";
    }
}

// Values past either end are moved to the nearest limit: 2 and -7 become 3, and 201 becomes 200.
TEST(StyleTableTest, ACurrentStyleKeepsItsBarsWithinThreeToTwoHundred) {
    auto style = std::make_unique<StyleData>();
    ResetStyleData(*style);
    const int cases[][2] = {{40, 40}, {3, 3}, {2, 3}, {-7, 3}, {200, 200}, {201, 200}, {100000, 200}};
    for (const auto& c : cases) {
        style->tuneBars = c[0];
        SetCurrentStyle(*style);
        EXPECT_EQ(CurrentStyle.tuneBars, c[1]) << c[0];
    }
}

// A round trip through a copy must not change a single byte.
TEST(StyleTableTest, GetThenSetLeavesTheCurrentStyleAsItWas) {
    InitStyleTable();
    SetCurrentStyle(*StyleTableEntry(0, 8));
    auto copy = std::make_unique<StyleData>();
    GetCurrentStyle(*copy);
    EXPECT_TRUE(SameBytes(*copy, CurrentStyle));
    SetCurrentStyle(*copy);
    EXPECT_TRUE(SameBytes(*copy, CurrentStyle));
    // Source and target are the same object here, so both functions must also cope with being
    // given CurrentStyle itself.
    SetCurrentStyle(CurrentStyle);
    GetCurrentStyle(CurrentStyle);
    EXPECT_TRUE(SameBytes(*copy, CurrentStyle));
}

// The reset marks three entries for composing and one for converting. The counts make sure that
// nothing else is marked.
TEST(StyleTableTest, SelectionsAreClearedApart) {
    ResetStyleSelections();
    EXPECT_EQ(ComposeStyleSelection[8], 1);
    EXPECT_EQ(ComposeStyleSelection[20], 1);
    EXPECT_EQ(ComposeStyleSelection[21], 1);
    EXPECT_EQ(std::count(ComposeStyleSelection.begin(), ComposeStyleSelection.end(), 1), 3);
    EXPECT_EQ(ConvertStyleSelection[0], 1);
    EXPECT_EQ(std::count(ConvertStyleSelection.begin(), ConvertStyleSelection.end(), 1), 1);

    // Group 8, slot 23 is element 215, the last one in the table. Marking it gives the compose
    // selection a state the reset does not produce, so a clear that touched the wrong selection
    // would show.
    ComposeStyleSelection[24 * 8 + 23] = 1;
    StyleSelection compose = ComposeStyleSelection;
    ClearConvertStyleSelection();
    EXPECT_EQ(std::count(ConvertStyleSelection.begin(), ConvertStyleSelection.end(), 0), kStyleTableSize);
    EXPECT_EQ(ComposeStyleSelection, compose);

    ClearStyleSelections();
    EXPECT_EQ(std::count(ComposeStyleSelection.begin(), ComposeStyleSelection.end(), 0), kStyleTableSize);
}

// While the scope lives, lookups of this one entry on this thread return the given record. The
// neighbouring slot and other threads still see the table.
TEST(StyleTableTest, AStandInRecordTakesTheEntrysPlaceOnItsThreadOnly) {
    auto record = std::make_unique<StyleData>();
    StyleData* table = StyleTableEntry(2, 0);
    {
        ScopedStyleEntry standIn(2, 0, *record);
        EXPECT_EQ(StyleTableEntry(2, 0), record.get());
        EXPECT_EQ(StyleTableEntry(2, 1), &StyleTable[2 * kStyleSlots + 1]);
        StyleData* seenElsewhere = nullptr;
        // Joining at once makes the result ready to read and keeps the lookup inside the lifetime
        // of the scope.
        std::thread([&] { seenElsewhere = StyleTableEntry(2, 0); }).join();
        EXPECT_EQ(seenElsewhere, table);
    }
    EXPECT_EQ(StyleTableEntry(2, 0), table);
}

} // namespace zep
