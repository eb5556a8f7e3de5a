/*
 * Drives the chooser dialogs as a user does: fills in their input, shows them, changes a list, a
 * spin box or a check box, clicks the OK key at its place on the background and reads what came
 * back. ListChoiceDialog takes its input from the shared ListChoiceRequest and returns through it,
 * ChoiceCheckDialog writes through pointers to the caller's ints, and the others keep their
 * results in their own fields. A request outlives its dialog, so the fixture clears it before each
 * test.
 */
#include "skin/ChoiceCheckDialog.h"
#include "skin/ListChoiceDialog.h"
#include "skin/NumberPairDialog.h"
#include "skin/SkinBitmaps.h"
#include "skin/ThreeChoiceDialog.h"
#include "skin/TwoChoiceDialog.h"
#include "support/TestPlatform.h"
#include "tests/skin/ChooserSamples.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::kColours;
using test::kSizeCodes;
using test::kSizes;

class ChooserDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    void SetUp() override { ListChoiceRequest = {}; }
    // The OK key of the small and the tall backgrounds.
    static constexpr QPoint kSmallOk{322, 117};
    static constexpr QPoint kTallOk{322, 251};
    test::TestPlatform platform;
};

// Callers use the result without a check for null, so the id must be that of a list the dialog
// has.
QComboBox* List(SkinDialog& dialog, int id) {
    return dialog.ControlAs<QComboBox>(id);
}

TEST_F(ChooserDialogsTest, ListChoiceInModeOneReturnsTheUpperPositionAndLeavesTheLowerWord) {
    ListChoiceRequest.upperCount = 4;
    ListChoiceRequest.upperTexts = kColours;
    ListChoiceRequest.upperChoice = 1;
    // No position in either list, so a write to the lower word in this mode would show.
    ListChoiceRequest.lowerChoice = 77;
    ListChoiceRequest.windowTitle = "Colour";
    ListChoiceDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Colour");
    EXPECT_FALSE(List(dialog, 2065)->isVisible());
    EXPECT_EQ(List(dialog, 2064)->currentText(), "Green");
    EXPECT_EQ(List(dialog, 2064)->pos(), QPoint(45, 50));
    List(dialog, 2064)->setCurrentIndex(3);
    test::ClickAt(dialog, kSmallOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ListChoiceRequest.upperChoice, 3);
    EXPECT_EQ(ListChoiceRequest.lowerChoice, 77);
}

TEST_F(ChooserDialogsTest, ListChoiceOutsideTheListOpensEmptyAndReturnsMinusOne) {
    // With four entries the positions are 0 to 3: 4 is the first one past the end, and -1 is what
    // an earlier OK with nothing chosen leaves behind.
    for (int choice : {4, -1, 1000}) {
        ListChoiceRequest.upperCount = 4;
        ListChoiceRequest.upperTexts = kColours;
        ListChoiceRequest.upperChoice = choice;
        ListChoiceDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        EXPECT_EQ(List(dialog, 2064)->currentIndex(), -1) << choice;
        test::ClickAt(dialog, kSmallOk);
        EXPECT_EQ(ListChoiceRequest.upperChoice, -1) << choice;
    }
}

TEST_F(ChooserDialogsTest, ListChoiceInModeTwoReturnsTheItemDataOfTheLowerEntry) {
    // The lower choice goes in as a position and comes back as the code of the entry: 2 opens on
    // "Huge", and choosing position 1 returns kSizeCodes[1], which is 7. The upper choice is a
    // position both ways.
    ListChoiceRequest = {3, 4, 2, kSizeCodes, kSizes, kColours, "Device Selection", 0};
    ListChoiceDialog dialog;
    dialog.mode = 2;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(List(dialog, 2065)->currentText(), "Huge");
    EXPECT_EQ(List(dialog, 2065)->geometry(), QRect(QPoint(45, 90), List(dialog, 2064)->size()));
    List(dialog, 2065)->setCurrentIndex(1);
    test::ClickAt(dialog, kSmallOk);
    EXPECT_EQ(ListChoiceRequest.lowerChoice, 7);
    EXPECT_EQ(ListChoiceRequest.upperChoice, 0);

    // The rest of the request is still as the first dialog left it. This word must be set again,
    // since it now holds the code 7 and not a position.
    ListChoiceRequest.lowerChoice = 5; // a position past the list: nothing chosen
    ListChoiceDialog again;
    again.mode = 2;
    ASSERT_TRUE(test::ShowAndWait(again));
    test::ClickAt(again, kSmallOk);
    EXPECT_EQ(ListChoiceRequest.lowerChoice, -1);
}

TEST_F(ChooserDialogsTest, NumberPairReturnsBothSpinPositionsEvenTheHiddenOne) {
    NumberPairDialog dialog;
    // Each number is given as its highest, its lowest and its starting value, so 30 is brought
    // down to 23.
    dialog.first = {23, 0, 30}; // out of range: held at the top
    dialog.twoNumbers = 0;
    dialog.second = {59, 0, 42};
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_FALSE(dialog.ControlAs<QSpinBox>(2152)->isVisible());
    EXPECT_EQ(dialog.ControlAs<QSpinBox>(2150)->value(), 23);
    test::ClickAt(dialog, kSmallOk);
    EXPECT_EQ(dialog.first.value, 23);
    // OK writes back the hidden number too: the 42 given is replaced by 0, so a caller that asks
    // for one number can't count on the second being kept.
    EXPECT_EQ(dialog.second.value, 0);

    NumberPairDialog pair;
    pair.first = {23, 0, 8};
    pair.twoNumbers = 1;
    pair.second = {59, 0, 15};
    ASSERT_TRUE(test::ShowAndWait(pair));
    auto* minutes = pair.ControlAs<QSpinBox>(2152);
    // Selected first so that the typed digits replace the 15 instead of being added to it.
    minutes->selectAll();
    QTest::keyClicks(minutes, "45");
    test::ClickAt(pair, kSmallOk);
    EXPECT_EQ(pair.first.value, 8);
    EXPECT_EQ(pair.second.value, 45);
}

TEST_F(ChooserDialogsTest, TwoAndThreeChoicesReturnEachPositionOrMinusOne) {
    TwoChoiceDialog two;
    two.caption = "Pair";
    two.lists[0] = kColours;
    two.counts[0] = 4;
    two.lists[1] = kSizes;
    two.counts[1] = 3;
    two.selections[0] = 2;
    // Past the three sizes, so this list opens with nothing chosen and OK turns the 9 into -1.
    two.selections[1] = 9;
    two.labels[0] = "Colour";
    two.labels[1] = "Size";
    two.okCaption = "Set";
    ASSERT_TRUE(test::ShowAndWait(two));
    EXPECT_EQ(two.windowTitle(), "Pair");
    EXPECT_EQ(two.size(), QSize(346, 288));
    EXPECT_EQ(List(two, 2064)->currentText(), "Blue");
    EXPECT_EQ(List(two, 2065)->pos(), QPoint(45, 203));
    // The labels are captions of the dialog's buttons: 0 is the OK key, and the second label,
    // labels[1], is on button 2.
    EXPECT_STREQ(two.Button(2).caption, "Size");
    EXPECT_STREQ(two.Button(0).caption, "Set");
    test::ClickAt(two, {100, 60}); // a label plate does nothing
    EXPECT_TRUE(two.isVisible());
    test::ClickAt(two, kTallOk);
    EXPECT_EQ(two.selections[0], 2);
    EXPECT_EQ(two.selections[1], -1);

    ThreeChoiceDialog three;
    for (int i = 0; i < 3; ++i) {
        three.lists[i] = kSizes;
        three.counts[i] = 3;
        three.selections[i] = i;
    }
    ASSERT_TRUE(test::ShowAndWait(three));
    EXPECT_EQ(List(three, 2070)->pos(), QPoint(45, 245));
    EXPECT_EQ(three.Button(3).top, 200);
    // Only the middle list is moved, from 1 to 0; the outer two must come back as they went in,
    // which shows that the three results don't get mixed up.
    List(three, 2065)->setCurrentIndex(0);
    test::ClickAt(three, kTallOk);
    EXPECT_EQ(three.selections[0], 0);
    EXPECT_EQ(three.selections[1], 0);
    EXPECT_EQ(three.selections[2], 2);
}

TEST_F(ChooserDialogsTest, ChoiceCheckOpensOnTheEntryOfTheValueAndWritesTheCallersInts) {
    // The values are neither sorted nor equal to their positions, so a dialog that took the value
    // for a position would fail: 1 stands at position 2.
    const int values[] = {5, 0, 1};
    const struct {
        int valueIn, checkIn;
        int selectedPosition; // -1: opens with nothing chosen
        int valueOut;         // after OK with the list as opened
    } cases[] = {
        {1, 1, 2, 1},  // the value 1 is the third entry, not the second
        {5, 0, 0, 5},  //
        {9, 1, -1, 9}, // not in the table: nothing chosen, the caller's value stays
    };
    for (const auto& c : cases) {
        // Fresh for each case, as the dialog writes its results through pointers to these two.
        int value = c.valueIn, check = c.checkIn;
        ChoiceCheckDialog dialog;
        test::FillVoicing(dialog, values, value, check);
        ASSERT_TRUE(test::ShowAndWait(dialog));
        EXPECT_EQ(List(dialog, 2064)->currentIndex(), c.selectedPosition) << c.valueIn;
        auto* box = dialog.ControlAs<QCheckBox>(2101);
        EXPECT_EQ(box->isChecked(), c.checkIn == 1);
        EXPECT_EQ(box->text(), "Octave");
        // Switched from whatever it was, so OK has to write a changed value in each case, also in
        // the one where the list has nothing chosen and its value stays.
        box->setChecked(!box->isChecked());
        test::ClickAt(dialog, kSmallOk);
        EXPECT_EQ(value, c.valueOut) << c.valueIn;
        EXPECT_EQ(check, c.checkIn == 1 ? 0 : 1);
    }
}

TEST_F(ChooserDialogsTest, ChoosersKeepScreenshotsForReview) {
    ListChoiceRequest = {3, 4, 1, kSizeCodes, kSizes, kColours, "Device Selection", 0};
    ListChoiceDialog list;
    list.mode = 2;
    ASSERT_TRUE(test::ShowAndWait(list));
    // Only the presence of the picture is checked, not what it shows.
    EXPECT_TRUE(std::filesystem::exists(test::SaveArtifact(list, "list-choice.png")));
    TwoChoiceDialog two;
    two.lists[0] = kColours;
    two.counts[0] = 4;
    two.lists[1] = kSizes;
    two.counts[1] = 3;
    two.labels[0] = "Colour";
    two.labels[1] = "Size";
    ASSERT_TRUE(test::ShowAndWait(two));
    EXPECT_TRUE(std::filesystem::exists(test::SaveArtifact(two, "two-choice.png")));
}

} // namespace
} // namespace zep
