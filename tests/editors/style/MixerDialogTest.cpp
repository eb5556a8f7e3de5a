/*
 * Tests the mixer window by turning its knobs with the mouse and reading the texts it paints, then
 * the two dialogs that choose which parts and items it shows. The knobs point straight into
 * CurrentStyle.partMixer, so a turn changes the style at once. MixerColumnParts and MixerRowItems
 * hold the chosen columns and rows, and the knobs are set up again from them after a choice. Modal
 * dialogs are answered by a handler that must be set before the click that opens them.
 */
#include "editors/style/MixerDialog.h"
#include "editors/style/DialogOpeners.h"
#include "editors/style/MixerDisplayDialogs.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/DrawnTexts.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCheckBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

// Points in the mixer's own window of 644 by 464. They are tied to its layout and must follow if a
// button moves.
constexpr QPoint kOk{560, 417}, kTrack{90, 419}, kItem{215, 418};

// Whether a text is seen drawn whole inside an area of a window.
bool DrawnIn(QWidget& window, const QString& text, const QRect& area) {
    // Pending events are handled first, so that a change just made has reached the window before
    // its texts are read.
    QCoreApplication::processEvents();
    // The text's box is rounded outwards to whole pixels and must lie entirely inside the area, so
    // a text that is cut off or drawn by a neighbour does not count.
    for (const test::DrawnText& drawn : test::LastPasses(test::PaintTextsApart(window).texts))
        if (drawn.text == text && area.contains(drawn.advance.toAlignedRect()))
            return true;
    return false;
}

QPoint CentreOf(const MixerKnob& knob) {
    return {knob.CentreX(), knob.CentreY()};
}

// Presses on the knob, drags the mouse by (dx, dy) from its centre and lets go there.
void Turn(QWidget& window, const MixerKnob& knob, int dx, int dy) {
    // The end point is measured from the centre, and the release uses the same point as the move,
    // so letting go adds no further turn.
    const QPoint to = CentreOf(knob) + QPoint(dx, dy);
    test::PressAt(window, CentreOf(knob));
    QTest::mouseMove(window.windowHandle(), to);
    test::ReleaseAt(window, to);
}

// Checks exactly the boxes named, then presses OK.
void CheckOnly(QWidget& top, const std::vector<int>& boxes, const std::vector<int>& all) {
    auto& dialog = static_cast<SkinDialog&>(top);
    // Every box in the full list is set, not just the wanted ones, so ticks left from an earlier
    // try are removed.
    for (int id : all)
        dialog.ControlAs<QCheckBox>(id)->setChecked(std::find(boxes.begin(), boxes.end(), id) != boxes.end());
    test::ClickAt(dialog, dialog.Control(2067)->geometry().center());
}

// A box's place in this list is the number of its part: 1144, 1346 and 1348 stand at places 1, 4
// and 6, and those are the columns expected after choosing them. The item list works the same way,
// with 1153 and 1162 at places 0 and 9.
const std::vector<int> kTrackBoxes = {2089, 1144, 1145, 1345, 1346, 1347, 1348, 1349};
const std::vector<int> kItemBoxes = {1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162};

class MixerDialogTest : public test::StyleEditorFixture {
protected:
    // Five parts get a voice and three are off. The mixer therefore opens with five named columns
    // and one empty, and Display Track with five boxes ticked.
    MixerDialogTest() {
        ResetStyleData(CurrentStyle);
        for (int part : {kPartMelody, kPartBass, kPartHarmonyMain, kPartEnvironment, kPartDrumsMain})
            CurrentStyle.partVoice[part] = 0;
        for (int part : {kPartObligato, kPartHarmonySub, kPartDrumsSub})
            CurrentStyle.partVoice[part] = kVoiceOff;
    }
    // A title longer than its box runs over both sides of it, within the column's own width.
    static QRect Column(int column) { return QRect(18 + 104 * column, 55, 104, 30); }
    // Label and value areas overlap by ten pixels, which does no harm because a text must fit
    // whole into its own area.
    static QRect Label(const MixerKnob& k) { return QRect(k.left + 30, k.top - 10, 60, 30); }
    static QRect Value(const MixerKnob& k) { return QRect(k.left + 30, k.top + 10, 60, 30); }
};

TEST_F(MixerDialogTest, TheMixerShowsTheStylesLevelsAndTurnsThemWithTheMouse) {
    CurrentStyle.partMixer[kPartMelody].volume = 100;
    CurrentStyle.partMixer[kPartDrumsMain].reverb = 7;
    MixerDialog mixer;
    ASSERT_TRUE(test::ShowAndWait(mixer));
    EXPECT_EQ(mixer.windowTitle(), "Mixer");
    EXPECT_EQ(mixer.size(), QSize(644, 464));
    const char* titles[] = {"Melody", "Harmony", "Bass", "Drum", "Environment", "---"};
    for (int c = 0; c < kMixerColumns; ++c)
        EXPECT_TRUE(DrawnIn(mixer, titles[c], Column(c))) << titles[c];
    const MixerKnobs& knobs = mixer.Knobs();
    EXPECT_TRUE(DrawnIn(mixer, "100", Value(knobs.Knob(0))));
    EXPECT_TRUE(DrawnIn(mixer, "vol", Label(knobs.Knob(0))));
    // IndexOf takes the row and then the column: row 1 is the reverb and column 3 the drums.
    // Values are drawn with three digits, so 7 appears as "007".
    EXPECT_TRUE(DrawnIn(mixer, "007", Value(knobs.Knob(MixerKnobs::IndexOf(1, 3)))));
    EXPECT_TRUE(DrawnIn(mixer, "rel", Label(knobs.Knob(MixerKnobs::IndexOf(7, 5)))));
    EXPECT_TRUE(DrawnIn(mixer, "000", Value(knobs.Knob(MixerKnobs::IndexOf(0, 5)))));

    // The new volume is in the style before OK is pressed, and Dragged is back at -1 once the
    // button is let go.
    Turn(mixer, knobs.Knob(0), -20, -14);
    EXPECT_EQ(CurrentStyle.partMixer[kPartMelody].volume, 40);
    EXPECT_EQ(knobs.Dragged(), -1);
    EXPECT_TRUE(DrawnIn(mixer, "040", Value(knobs.Knob(0))));
    // Straight down is the dead zone; an empty column's knob keeps nothing.
    Turn(mixer, knobs.Knob(0), 0, 12);
    EXPECT_EQ(CurrentStyle.partMixer[kPartMelody].volume, 40);
    Turn(mixer, knobs.Knob(MixerKnobs::IndexOf(0, 5)), 12, -3);
    EXPECT_TRUE(DrawnIn(mixer, "000", Value(knobs.Knob(MixerKnobs::IndexOf(0, 5)))));

    test::ClickAt(mixer, kOk);
    EXPECT_EQ(mixer.result(), QDialog::Accepted);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(MixerDialogTest, TrackAndItemChooseTheColumnsAndRowsRefusingTooMany) {
    MixerDialog mixer;
    ASSERT_TRUE(test::ShowAndWait(mixer));
    std::vector<std::string> seen;
    bool refusedStayedOpen = false;
    // The handler runs while the click on Track is still being handled, so it only records what it
    // sees, and the checks follow when the dialog has closed.
    test::WhenModalOpens([&](QWidget& top) {
        seen.push_back(top.windowTitle().toStdString());
        auto& dialog = static_cast<SkinDialog&>(top);
        for (int id : kTrackBoxes)
            seen.push_back(dialog.ControlAs<QCheckBox>(id)->isChecked() ? "x" : "-");
        // Seven parts do not fit into six columns, so OK is refused and the same dialog stays open
        // for the second try with three.
        CheckOnly(top, {2089, 1144, 1145, 1345, 1346, 1347, 1349}, kTrackBoxes);
        refusedStayedOpen = top.isVisible();
        CheckOnly(top, {1144, 1346, 1348}, kTrackBoxes);
    });
    test::ClickAt(mixer, kTrack);
    EXPECT_EQ(seen, (std::vector<std::string>{"Display Track", "x", "-", "x", "-", "x", "x", "-", "x"}));
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"選択が多すぎます！"});
    // The chosen parts are packed to the left, and -1 marks an empty column.
    EXPECT_EQ(MixerColumnParts, (std::array<int, kMixerColumns>{1, 4, 6, -1, -1, -1}));
    EXPECT_TRUE(DrawnIn(mixer, "Obligato", Column(0)));
    EXPECT_TRUE(DrawnIn(mixer, "Sub Drum", Column(2)));
    EXPECT_EQ(mixer.Knobs().Knob(0).value, &CurrentStyle.partMixer[kPartObligato].volume);

    platform.messages.Clear();
    seen.clear();
    test::WhenModalOpens([&](QWidget& top) {
        seen.push_back(top.windowTitle().toStdString());
        // Nine items against eight rows, one too many.
        CheckOnly(top, {1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161}, kItemBoxes);
        refusedStayedOpen = top.isVisible();
        CheckOnly(top, {1153, 1162}, kItemBoxes);
    });
    test::ClickAt(mixer, kItem);
    EXPECT_EQ(seen, std::vector<std::string>{"Display Item"});
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Too many items are selected!"});
    EXPECT_EQ(MixerRowItems, (std::array<int, kMixerRows>{0, 9, -1, -1, -1, -1, -1, -1}));
    // Row 1 now shows item 9 and column 1 part 4, so this knob must point at the bass panpot in
    // the style.
    const MixerKnob& pan = mixer.Knobs().Knob(MixerKnobs::IndexOf(1, 1));
    EXPECT_EQ(pan.value, &CurrentStyle.partMixer[kPartBass].panpot);
    EXPECT_TRUE(DrawnIn(mixer, "pan", Label(pan)));
    EXPECT_TRUE(DrawnIn(mixer, "064", Value(pan)));
    EXPECT_TRUE(DrawnIn(mixer, "---", Label(mixer.Knobs().Knob(MixerKnobs::IndexOf(2, 0)))));
    test::ClickAt(mixer, kOk);
    EXPECT_EQ(mixer.result(), QDialog::Accepted);
}

TEST_F(MixerDialogTest, TheVolumePageOfTheDefinitionOpensTheMixer) {
    QString opened;
    // The handler presses OK inside the opened mixer, which lets OpenStylePage return.
    test::WhenModalOpens([&](QWidget& top) {
        opened = top.windowTitle();
        test::ClickAt(top, kOk);
    });
    DialogOpeners program;
    program.OpenStylePage(StylePage::Mixer, 1);
    EXPECT_EQ(opened, "Mixer");
    EXPECT_EQ(platform.messages.Count(), 0u);
}

} // namespace
} // namespace zep
