/*
 * Tests the model behind the style selection: which entries a click on a slot or its edit square
 * selects in Compose and Convert mode, how the groups are paged, which key a point hits and how an
 * edit is written back. Clicks act on the globals AppMode, SelectionGroupPage and the selection of
 * the current mode, so the tests set these before a button is released. A button names a slot of
 * the current group only; its table entry is group * 24 + slot. The last test has a timer thread
 * read the selection while the model writes it.
 */
#include "editors/style/StyleSelectionModel.h"

#include "compose/run/TimerThread.h"
#include "music/common/AppSettings.h"
#include "support/RecordingComposeDisplay.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace zep {
namespace {

using M = StyleSelectionModel;

class StyleSelectionModelTest : public test::StyleEditorFixture {
protected:
    // Entries are numbered through all the groups, so slot 5 of group 2 comes out as 2 * 24 + 5 =
    // 53.
    static std::vector<int> Chosen(const StyleSelection& selection) {
        std::vector<int> entries;
        for (int i = 0; i < kStyleTableSize; ++i)
            if (selection[static_cast<size_t>(i)] == 1)
                entries.push_back(i);
        return entries;
    }
    M model{openers};
};

TEST_F(StyleSelectionModelTest, SlotClicksSelectByTheRulesOfEachMode) {
    struct Click {
        int page, button;
    };
    struct Seen {
        int page, slot;
        bool selected;
    };
    // Button 1 is slot 0 and button 25 its edit square, so 28 is the square of slot 3. In the
    // fifth row button 5 of group 2 selects entry 52, button 9 of group 4 selects entry 104, and
    // repeating the first click takes 52 out again.
    const struct {
        const char* name;
        int mode;
        std::vector<Click> clicks;
        std::vector<int> entries; // of the mode's selection
        std::vector<Seen> seen;
        std::vector<int> codes;
    } cases[] = {
        {"convert: slot 0 of one group is slot 0 of all",
         kModeConvert,
         {{3, 1}},
         {0},
         {{0, 0, true}, {8, 0, true}},
         {}},
        {"convert: another slot clears it",
         kModeConvert,
         {{3, 1}, {2, 6}},
         {53},
         {{0, 0, false}, {2, 5, true}},
         {}},
        {"convert: a second click keeps the slot", kModeConvert, {{1, 6}, {1, 6}}, {29}, {{1, 5, true}}, {}},
        {"compose: slot 0 of each group apart",
         kModeCompose,
         {{3, 1}, {5, 1}},
         {72, 120},
         {{0, 0, false}, {3, 0, true}},
         {}},
        {"compose: a second click deselects",
         kModeCompose,
         {{2, 5}, {4, 9}, {2, 5}},
         {104},
         {{2, 4, false}},
         {}},
        {"compose: an edit square selects though refused",
         kModeCompose,
         {{2, 25}, {2, 25}},
         {48},
         {{2, 0, true}},
         {1032, 1032}},
        {"convert: an edit square selects though refused",
         kModeConvert,
         {{4, 6}, {4, 25}},
         {0},
         {{4, 5, false}, {7, 0, true}},
         {1032}},
        {"compose: an edit square never deselects", kModeCompose, {{0, 4}, {0, 28}}, {3}, {{0, 3, true}}, {}},
    };
    for (const auto& c : cases) {
        // Selections and messages start empty for each row, but openers.definitions is not
        // cleared, so the single check after the loop covers all the rows.
        ClearStyleSelections();
        platform.messages.Clear();
        AppMode = c.mode;
        for (const Click& click : c.clicks) {
            // The page has to be set before the release, because it decides which table entry the
            // button stands for.
            SelectionGroupPage = click.page;
            EXPECT_FALSE(model.Release(click.button)) << c.name;
        }
        const StyleSelection& mine = c.mode == kModeCompose ? ComposeStyleSelection : ConvertStyleSelection;
        const StyleSelection& other = c.mode == kModeCompose ? ConvertStyleSelection : ComposeStyleSelection;
        EXPECT_EQ(Chosen(mine), c.entries) << c.name;
        EXPECT_TRUE(Chosen(other).empty()) << c.name;
        for (const Seen& seen : c.seen) {
            // Selected answers for the current group, so the page is moved to ask about others. In
            // Convert the one entry 0 makes slot 0 appear selected in groups 7 and 8 too.
            SelectionGroupPage = seen.page;
            EXPECT_EQ(model.Selected(seen.slot), seen.selected)
                << c.name << ": " << seen.page << "/" << seen.slot;
        }
        EXPECT_EQ(Codes(), c.codes) << c.name;
    }
    // The square of slot 3 defines its style; the refused ones of slot 0 did not.
    EXPECT_EQ(openers.definitions, std::vector<int>{2});
}

TEST_F(StyleSelectionModelTest, OkWithNothingSelectedInTheModeSays71AndStays) {
    ClearStyleSelections();
    // Entry 9 is chosen for Compose only, so OK in Convert still finds nothing and is refused.
    ComposeStyleSelection[9] = 1;
    AppMode = kModeConvert;
    EXPECT_FALSE(model.Release(M::kOk));
    EXPECT_EQ(Codes(), std::vector<int>{71});
    EXPECT_EQ(platform.messages.Texts().back(), "no styles are selected!");
    AppMode = kModeCompose;
    EXPECT_TRUE(model.Release(M::kOk));
    // Still the one message from before: the OK that was accepted added none.
    EXPECT_EQ(Codes(), std::vector<int>{71});
}

TEST_F(StyleSelectionModelTest, TheGroupsWrapAroundAndSlotsShowTheirGroupsStyles) {
    // The groups run from 0 to 8, so stepping back from 0 gives 8 and stepping on from 8 gives 0.
    const struct {
        int from, button, to;
        const char* name;
    } steps[] = {
        {0, M::kPrevious, 8, "Techno"},
        {8, M::kNext, 0, "Pops(World)"},
        {4, M::kNext, 5, "Ethnic(Western)"},
        {2, M::kPrevious, 1, "Pops(Japan)"},
    };
    for (const auto& step : steps) {
        SelectionGroupPage = step.from;
        model.Release(step.button);
        EXPECT_EQ(SelectionGroupPage, step.to) << step.from;
        EXPECT_STREQ(model.GroupName(), step.name) << step.from;
        EXPECT_EQ(model.SlotCaption(8), StyleTableEntry(step.to, 8)->StyleName()) << step.from;
    }
    SelectionGroupPage = 0;
    EXPECT_EQ(model.SlotCaption(8), "Parro Glint");
    EXPECT_EQ(model.SlotDescription(8), StyleTableEntry(0, 8)->Description());
    AppMode = kModeConvert;
    // Slot 0 has a caption of its own in Convert, while slot 8 keeps the name of its style.
    EXPECT_EQ(model.SlotCaption(0), "Format Change");
    EXPECT_EQ(model.SlotCaption(8), "Parro Glint");
}

TEST_F(StyleSelectionModelTest, TheLastKeyThatHoldsAPointWins) {
    // The edit squares lie inside the slots and have the higher numbers, so they can be reached
    // only because the last match wins. If the first match won, (34, 123) would give slot 0. A
    // point on no key gives -1.
    const struct {
        int x, y, button;
    } points[] = {
        {34, 123, M::kFirstEdit}, // the edit square of slot 0 lies in slot 0
        {62, 151, M::kFirstEdit}, // both of its far edges are inside
        {63, 151, M::kFirstSlot}, // beside it, the slot
        {26, 115, M::kFirstSlot},
        {168, 154, M::kFirstSlot},
        {199, 137, M::kFirstEdit + 1},
        {600, 370, M::kFirstSlot + 23},
        {500, 355, M::kFirstEdit + 23},
        {169, 130, -1},          // between two slots
        {56, 80, M::kGroupName}, // previous and the name share a column
        {284, 80, M::kNext},
        {28, 66, M::kPrevious},
        {475, 393, M::kOk},
        {620, 430, M::kOk},
        {621, 430, -1},
        {10, 10, -1},
    };
    for (const auto& p : points)
        EXPECT_EQ(M::HitTest(p.x, p.y), p.button) << p.x << "," << p.y;
}

TEST_F(StyleSelectionModelTest, AnEditDefinesACopyOfTheSlotsStyleAndWritesItBack) {
    SelectionGroupPage = 2;
    // A copy of the text, since the edit overwrites the entry it comes from.
    const std::string name(StyleTableEntry(2, 7)->StyleName());
    std::string definedName;
    // Runs in place of the definition dialog, after the slot's style has been copied to
    // CurrentStyle and before the result goes back into the table.
    openers.whileDefining = [&] {
        definedName = std::string(CurrentStyle.StyleName());
        // Until the definition ends the table keeps its own copy.
        CurrentStyle.SetStyleName("My Jazz");
        CurrentStyle.partVoice[kPartBass] = 35;
        EXPECT_EQ(StyleTableEntry(2, 7)->StyleName(), name);
    };
    model.Release(M::kFirstEdit + 7);
    EXPECT_EQ(definedName, name);
    EXPECT_EQ(openers.definitions, std::vector<int>{2});
    EXPECT_EQ(StyleTableEntry(2, 7)->StyleName(), "My Jazz");
    EXPECT_EQ(StyleTableEntry(2, 7)->partVoice[kPartBass], 35);
    EXPECT_EQ(model.SlotCaption(7), "My Jazz");
    EXPECT_TRUE(model.Selected(7));
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// The timer thread checks the Compose-mode selection every tick while the user clicks in the dialog.
class TimedRunStyleSelectionTest : public StyleSelectionModelTest {};

TEST_F(TimedRunStyleSelectionTest, TheTimersStartCheckReadsTheSelectionAsTheDialogWritesIt) {
    AppMode = kModeCompose;
    BatchRunFlag = 0;
    // The clock is set to the very hour and minute at which the timer is to start, so a tick finds
    // a run due.
    platform.clock.SetLocalTime({2026, 12, 19, 10, 0, 0});
    StoreSetting(AppSettings.TimerStartHour, 10);
    StoreSetting(AppSettings.TimerStartMinute, 0);
    StoreSetting(AppSettings.TimerStopHour, 11);
    StoreSetting(AppSettings.TimerStopMinute, 0);
    StoreSetting(AppSettings.TimerOn, 1);
    // Slot 8 stays chosen; slot 3 goes on and off under the timer.
    model.OnSlotClicked(M::kFirstSlot + 8);
    test::RecordingComposeDisplay display;
    // Atomic, because the timer's callback counts up while the test runs on its own thread.
    std::atomic<int64_t> starts{0};
    TimerThread timer({{}, [&starts] { ++starts; }}, std::chrono::milliseconds(1));
    timer.Start();
    // Goes on until there have been both 400 clicks and 200 ticks, so that the two threads overlap
    // for long even when one of them is slow.
    for (int clicks = 0; clicks < 400 || timer.Ticks() < 200; ++clicks)
        model.OnSlotClicked(M::kFirstSlot + 3);
    timer.RequestStop();
    // The thread has to be finished before the display, the counters and the selection are judged.
    timer.Join();
    StoreSetting(AppSettings.TimerOn, 0);
    // No due run found the selection empty: every tick of the start minute started one, but for a
    // tick that met the stop.
    EXPECT_TRUE(display.calls.empty());
    // After 200 ticks, for example, at least 199 runs must have been started.
    EXPECT_GE(starts.load(), timer.Ticks() - 1);
    EXPECT_TRUE(model.Selected(8));
    // Each click flips slot 3: an odd number of clicks leaves it selected beside slot 8, which
    // makes two entries, and an even number leaves slot 8 alone.
    EXPECT_EQ(Chosen(SelectionSnapshot(ComposeStyleSelection)).size(), model.Selected(3) ? 2u : 1u);
}

} // namespace
} // namespace zep
