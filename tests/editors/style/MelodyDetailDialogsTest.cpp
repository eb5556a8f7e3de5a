/*
 * Drives the note range, melody table and algorithm strength dialogs with real clicks, drags and
 * keys, and checks what each leaves behind. The first two read and write the global CurrentStyle,
 * which the fixture resets before each test; the third carries its setting in its own value field.
 * Each test stores known values, shows the dialog, changes the controls, and then compares the
 * stored data with what was entered. Message boxes are collected in platform.messages, so a
 * refusal is seen by its code.
 */
#include "editors/style/AlgoStrengthDlg.h"
#include "editors/style/MelodyTableDialog.h"
#include "editors/style/NoteRangeDialog.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zep {
namespace {

class MelodyDetailDialogsTest : public test::StyleEditorFixture {
protected:
    MelodyDetailDialogsTest() { ResetStyleData(CurrentStyle); }

    // Gives a point in the parent's coordinates, so it fits ClickAt on the dialog only for a
    // control that is the dialog's direct child.
    static QPoint CentreOf(const QWidget* control) { return control->geometry().center(); }
    // Lists the codes of all boxes shown since the messages were last cleared. A second check that
    // still finds one code therefore proves that nothing new was shown.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            codes.push_back(box.code);
        return codes;
    }
    // Where a bar's thumb lies, in the bar's pixels.
    static QRect ThumbOf(QScrollBar* bar) {
        // The option is filled by hand because QScrollBar keeps its own initStyleOption protected.
        // Range, position and page step decide where the style puts the thumb, so they must match
        // the bar; the orientation is fixed, so this serves vertical bars only.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    }
};

TEST_F(MelodyDetailDialogsTest, TheNoteRangeIsStoredOnOkAndEndsOnlyWhenWideEnough) {
    PartParams& p = CurrentStyle.partParams[kPartObligato];
    p.lowestNote = 50;
    p.highestNote = 90;
    // Kept to show at the end that editing the obligato leaves the melody's range alone.
    const int32_t melodyLowest = CurrentStyle.partParams[kPartMelody].lowestNote;
    NoteRangeDialog dialog;
    dialog.part = kPartObligato;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Note Range");
    auto* lower = dialog.ControlAs<QSpinBox>(2112);
    auto* upper = dialog.ControlAs<QSpinBox>(2113);
    EXPECT_EQ(lower->value(), 50);
    EXPECT_EQ(upper->value(), 90);
    EXPECT_EQ(lower->maximum(), 100);
    EXPECT_EQ(upper->maximum(), 127);

    // 60 to 66 is only 6 apart, so OK shows message 1085 and the dialog stays open. Both numbers
    // are stored all the same: the store does not wait for the width check.
    lower->setValue(60);
    upper->setValue(66);
    test::ClickAt(dialog, CentreOf(dialog.Control(2067)));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Codes(), std::vector<int>{1085});
    EXPECT_EQ(p.lowestNote, 60);
    EXPECT_EQ(p.highestNote, 66);

    // 60 to 67 is 7 apart, the narrowest range that closes the dialog. The code list still holds
    // the single 1085 from the first try.
    upper->setValue(67);
    test::ClickAt(dialog, CentreOf(dialog.Control(2067)));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(p.highestNote, 67);
    EXPECT_EQ(Codes(), std::vector<int>{1085});
    EXPECT_EQ(CurrentStyle.partParams[kPartMelody].lowestNote, melodyLowest);
}

TEST_F(MelodyDetailDialogsTest, TheMelodyTableMovesABarOnlyWhereItsThumbIsDropped) {
    CurrentStyle.melodyChecks[0] = 1;
    CurrentStyle.melodyChecks[1] = 2;
    CurrentStyle.melodyChecks[2] = 0;
    CurrentStyle.melodyChecks[3] = 1;
    // A full copy, so that the elements nobody touched can be compared after OK.
    const StyleData before = CurrentStyle;
    MelodyTableDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Melody Table");
    EXPECT_EQ(dialog.size(), QSize(644, 464));

    auto* first = dialog.ControlAs<QScrollBar>(1842); // row 2, element 1
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value(), -25);
    EXPECT_EQ(first->minimum(), -50);
    EXPECT_EQ(dialog.ControlAs<QScrollBar>(1844)->value(), 90); // row 1, element 4
    // The arrows, the page areas and the wheel leave it.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(15, 4));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(15, first->height() - 4));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(15, first->height() - 20));
    first->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Both are checked because a Qt slider keeps its position apart from its value, and an action
    // moves the position first.
    EXPECT_EQ(first->value(), -25);
    EXPECT_EQ(first->sliderPosition(), -25);

    // The thumb dragged to the top and dropped there.
    const QRect thumb = ThumbOf(first);
    // With an empty rectangle the press would miss the thumb and the drag would prove nothing.
    ASSERT_FALSE(thumb.isEmpty());
    QTest::mousePress(first, Qt::LeftButton, {}, thumb.center());
    // A y of -40 lies above the bar, so the thumb stops at the top and the value becomes the
    // minimum, -50.
    QTest::mouseMove(first, QPoint(thumb.center().x(), -40));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(thumb.center().x(), -40));
    EXPECT_EQ(first->value(), -50);

    // A switch clicked flips; a flag of 2 comes back as 0.
    QTest::mouseClick(dialog.ControlAs<QCheckBox>(1853), Qt::LeftButton, {}, QPoint(8, 15));
    test::ClickAt(dialog, {540, 410});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentStyle.melodyTable[1][0], -50);
    // Starts at 1 because element 0 of this row is the one that was dragged.
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(CurrentStyle.melodyTable[1][i], before.melodyTable[1][i]) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CurrentStyle.melodyTable[0][i], before.melodyTable[0][i]) << i;
    // The flags began as 1, 2, 0, 1. The click on 1853 turns the fourth from 1 to 0, and the
    // second goes from 2 to 0 without being clicked.
    EXPECT_EQ((std::array{CurrentStyle.melodyChecks[0], CurrentStyle.melodyChecks[1],
                          CurrentStyle.melodyChecks[2], CurrentStyle.melodyChecks[3]}),
              (std::array<int32_t, 4>{1, 0, 0, 0}));
}

TEST_F(MelodyDetailDialogsTest, AlgoStrengthKeepsItsValueWhenCancelled) {
    // Both rounds enter 0 over a starting 1 and differ only in how they end: Escape must leave
    // value at 1, the button must store the 0.
    for (const bool ok : {false, true}) {
        AlgoStrengthDlg dialog;
        dialog.value = 1;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        EXPECT_EQ(dialog.windowTitle(), "Algo Strength");
        // The controls are looked up by object name, which is their number written as text.
        auto* strength = dialog.findChild<QSpinBox*>("1129");
        ASSERT_NE(strength, nullptr);
        EXPECT_EQ(strength->value(), 1);
        EXPECT_EQ(strength->maximum(), 1);
        strength->setValue(0);
        if (ok)
            QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialog.value, ok ? 0 : 1);
    }
}

} // namespace
} // namespace zep
