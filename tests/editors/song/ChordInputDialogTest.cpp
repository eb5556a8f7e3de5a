/*
 * Runs the chord input dialog on the style's own progression, with mouse input at fixed pixel
 * positions and no song behind it. Clicks on the grid change the selection in the dialog's model,
 * and clicks on the keys run its commands, which change the shared beat count and write the
 * style's chord list. The progression must be filled before the dialog is built and shown.
 */
#include "editors/song/ChordInputDialog.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/theory/ChordRecord.h"
#include "tests/editors/song/ScriptedSongOpeners.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace zep {
namespace {

// Gives a point inside a cell, 16 cells to a row: cell 17 is column 1 of row 1, at 62, 154. Cells
// are counted on the screen, so after scrolling the same cell is a later beat.
QPoint BeatCell(int cell) {
    return {22 + 40 * (cell % 16), 90 + 64 * (cell / 16)};
}

// The style's own progression, opened directly as the tune structure page opens it.
class ChordInputDialogTest : public test::StyleEditorFixture {
protected:
    // The whole list is zeroed first, so no record of an earlier progression follows the new ones.
    // The five codes repeat for longer lists, and a beat is 96 ticks.
    void UseChords(int count, int beats) {
        std::fill(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList), uint8_t{0});
        const char* codes[] = {"CMPd", "AmPs", "dmPs", "GMPS", "eMPd"};
        for (int i = 0; i < count; ++i)
            WriteChordRecord(CurrentStyle.chordList, i,
                             MakeChordRecord(static_cast<uint16_t>(beats * 96), ChordCode(codes[i % 5])));
    }
    // These globals outlive the dialog; without the reset the next test would begin with this
    // one's beats and scroll row.
    ~ChordInputDialogTest() override {
        Workspace.Reset();
        TotalBeats = 0;
        GridScrollRow = 0;
    }
    test::ScriptedSongOpeners songOpeners;
};

TEST_F(ChordInputDialogTest, TheStyleModeShowsItsKeysAndSelectsBeatsWithTheMouse) {
    // 17 chords of 4 beats make 68 beats, which need five rows of 16. The scroll maximum of 2
    // means three of them fit in view.
    UseChords(17, 4);
    ChordInputDialog dialog(1, nullptr, openers, songOpeners);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    const char* captions[] = {"OK", "LOAD", "SAVE", "RESET", "EDIT", "DEL", "--", "--", "--", "--", "--"};
    for (int i = 0; i < 11; ++i)
        EXPECT_STREQ(dialog.Button(i).caption, captions[i]) << i;
    // 68 beats: two rows to scroll.
    EXPECT_EQ(dialog.ScrollBar()->maximum(), 2);

    // A drag from beat 9 back to beat 6 selects 6..9.
    test::PressAt(dialog, BeatCell(9));
    QTest::mouseMove(dialog.windowHandle(), BeatCell(7));
    test::ReleaseAt(dialog, BeatCell(6));
    EXPECT_EQ(dialog.Model().SelectionFirst(), 6);
    EXPECT_EQ(dialog.Model().SelectionLast(), 9);
    const QImage pixels = test::Pixels(dialog);
    EXPECT_EQ(pixels.pixelColor(BeatCell(7)), QColor(150, 150, 150));
    EXPECT_NE(pixels.pixelColor(BeatCell(11)), QColor(150, 150, 150));
    const QString platformName = QGuiApplication::platformName();
    // The platform's name goes into the file name, so runs on different platforms don't overwrite
    // each other's picture.
    test::SaveArtifact(dialog, platformName == "xcb"
                                   ? "screen-chord-input-style.png"
                                   : "screen-chord-input-style-" + platformName.toStdString() + ".png");

    // Scrolled by a row, a press below the strips hits the row above and counts from beat 16.
    dialog.ScrollBar()->setValue(1);
    test::ClickAt(dialog, {22, 60 + 75});
    EXPECT_EQ(dialog.Model().SelectionFirst(), 16);
    // A click outside the grid drops the selection.
    test::ClickAt(dialog, {20, 20});
    EXPECT_EQ(dialog.Model().SelectionFirst(), -1);

    // DEL through its key removes the beat; OK writes the buffer and closes.
    test::ClickAt(dialog, BeatCell(0));
    test::ClickAt(dialog, {430, 412});
    EXPECT_EQ(TotalBeats, 67);
    test::ClickAt(dialog, {547, 411});
    EXPECT_FALSE(dialog.isVisible());
    // The grid was still scrolled by a row, so the deleted beat was 16, the first of the fifth
    // chord. That chord keeps three beats, and the number of records does not change.
    EXPECT_EQ(CountChordRecords(CurrentStyle.chordList), 17);
}

TEST_F(ChordInputDialogTest, OkWithNoBeatsStaysOpen) {
    UseChords(0, 4);
    ChordInputDialog dialog(1, nullptr, openers, songOpeners);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    test::ClickAt(dialog, {547, 411});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"There are no chords!"});
    // The refused OK left the dialog open, so the test closes it itself.
    dialog.close();
}

} // namespace
} // namespace zep
