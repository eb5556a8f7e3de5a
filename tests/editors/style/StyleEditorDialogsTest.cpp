/*
 * Runs the style editors as real windows: clicks and keys go in, and the outcome is read from the
 * texts drawn, the bitmaps shown, the dialog results and the stored style data. Clicks on slots
 * and edit squares take their positions from the selection model's key rectangles, while the
 * definition and instrument dialogs are clicked at fixed points. A nested dialog holds up the
 * click that opens it, so its script is handed to WhenModalOpens beforehand. Scripted openers
 * serve where only the request matters, the program's own where the nested dialog is tested too.
 */
#include "editors/style/DialogOpeners.h"
#include "editors/style/InstrumentDialog.h"
#include "editors/style/StyleDefinitionDialog.h"
#include "editors/style/StyleSelectionDialog.h"
#include "skin/SkinControl.h"
#include "style/builtin/BuiltinStyles.h"
#include "tests/app/PanelFixture.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/DrawnTexts.h"
#include "tests/skin/ModalSupport.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QToolTip>
#include <gtest/gtest.h>

#include <string>

namespace zep {
namespace {

using M = StyleSelectionModel;

QPoint Centre(int button) {
    const SelectionKeyRect r = M::KeyRect(button);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

QRect Rect(int button) {
    const SelectionKeyRect r = M::KeyRect(button);
    // Built from two corner points, because QRect then counts right and bottom as inside, as the
    // model's HitTest does. With right - left as a width, the last column and row would be lost.
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// Whether a text is seen drawn whole inside an area of a window.
bool DrawnIn(QWidget& window, const QString& text, const QRect& area) {
    // Pending events are handled first, so that a repaint caused by the click just made is not
    // missed.
    QCoreApplication::processEvents();
    // toAlignedRect rounds outwards, so a text that passes the edge of the area by a fraction of a
    // pixel already counts as outside.
    for (const test::DrawnText& drawn : test::LastPasses(test::PaintTextsApart(window).texts))
        if (drawn.text == text && area.contains(drawn.advance.toAlignedRect()))
            return true;
    return false;
}

// The placeholder must belong to a SkinControl. The result is the address of the pixmap, so the
// tests compare which skin bitmap is shown and not its pixels.
const QPixmap* ShownOn(const SkinDialog& dialog, int placeholder) {
    return qobject_cast<SkinControl*>(dialog.Control(placeholder))->Shown();
}

class StyleEditorDialogsTest : public test::PanelFixture {
protected:
    // Hides the set-up of the base class, which therefore has to be called by name.
    static void SetUpTestSuite() {
        PanelFixture::SetUpTestSuite();
        InitStyleTable();
    }
    // Lies on the OK key of the selection; a click at the same point also accepts the definition
    // dialog.
    static constexpr QPoint kSelectionOk{540, 410};
    // Built anew for each test, after the table has been filled, so an edit made through a dialog
    // does not reach the next test.
    test::StyleTableGuard guard;
    test::ScriptedOpeners openers;
};

TEST_F(StyleEditorDialogsTest, StyleOnThePanelOpensTheSelectionShowingTheStoredSelection) {
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    // The column lit holds the slots of the first group that are selected at the start, and click
    // is the slot added by hand. In Compose slot 9 joins 8, 20 and 21; in Convert slot 8 replaces
    // slot 0.
    const struct {
        int mode;
        std::vector<int> lit;
        const char* firstCaption;
        int click;
    } modes[] = {
        {kModeCompose, {8, 20, 21}, "Random Pops", 9},
        {kModeConvert, {0}, "Format Change", 8},
    };
    for (const auto& m : modes) {
        while (AppMode.load() != m.mode)
            test::ClickAt(panel, kMode);
        bool opened = false;
        // Has to be set up before the click on Style below, which returns only when the selection
        // has closed.
        test::WhenModalOpens([&](QWidget& top) {
            auto& selection = static_cast<SkinDialog&>(top);
            opened = qobject_cast<StyleSelectionDialog*>(&top) != nullptr;
            EXPECT_EQ(selection.windowTitle(), "Music Style Selection");
            for (int s = 0; s < M::kSlots; ++s) {
                const bool lit = std::find(m.lit.begin(), m.lit.end(), s) != m.lit.end();
                // Controls and both rows of bitmaps run in slot order: slot 8 is control 2059,
                // showing bitmap 441 when selected and 417 when not.
                EXPECT_EQ(ShownOn(selection, 2051 + s), SkinBitmap(lit ? 433 + s : 409 + s)) << s;
            }
            EXPECT_TRUE(DrawnIn(selection, m.firstCaption, Rect(M::kFirstSlot)));
            EXPECT_TRUE(DrawnIn(selection, "Pops(World)", Rect(M::kGroupName)));
            test::ClickAt(selection, Centre(M::kFirstSlot + m.click));
            test::ClickAt(selection, kSelectionOk);
            EXPECT_FALSE(selection.isVisible());
        });
        test::ClickAt(panel, kStyle);
        // Without this check the test could pass although the script, and all the checks in it,
        // never ran.
        EXPECT_TRUE(opened) << m.mode;
    }
    EXPECT_EQ(ComposeStyleSelection[9], 1);
    EXPECT_EQ(ConvertStyleSelection[0], 0);
    EXPECT_EQ(ConvertStyleSelection[8], 1);
    EXPECT_EQ(panel.Display().Text(), "Convert Mode\n\nConverts music style.");
    while (AppMode.load() != kModeCompose)
        test::ClickAt(panel, kMode);
    // Accepted without a click on a slot this time, so the status counts what was stored: 8, 20,
    // 21 and the 9 added above.
    test::WhenModalOpens([](QWidget& top) { static_cast<SkinDialog&>(top).OnOK(); });
    test::ClickAt(panel, kStyle);
    EXPECT_EQ(panel.Display().Snapshot().status, "4 styles are selected.");
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(StyleEditorDialogsTest, ARenamedStyleShowsItsNewNameOnItsSlot) {
    SelectionGroupPage = 3;
    openers.whileDefining = [] { CurrentStyle.SetStyleName("Renamed Waltz"); };
    StyleSelectionDialog dialog(openers);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    // Copied out now, because the edit overwrites the table entry the name is read from.
    const QString before = QString::fromUtf8(StyleTableEntry(3, 2)->StyleName().data(),
                                             static_cast<int>(StyleTableEntry(3, 2)->StyleName().size()));
    EXPECT_TRUE(DrawnIn(dialog, before, Rect(M::kFirstSlot + 2)));
    test::ClickAt(dialog, Centre(M::kFirstEdit + 2));
    // The 2 is the kind of definition asked for, the same value the definition dialog is built
    // with in a later test. It matches the slot edited here only by chance.
    EXPECT_EQ(openers.definitions, std::vector<int>{2});
    EXPECT_EQ(StyleTableEntry(3, 2)->StyleName(), "Renamed Waltz");
    EXPECT_TRUE(DrawnIn(dialog, "Renamed Waltz", Rect(M::kFirstSlot + 2)));
    // Control 2051 + 2 shows bitmap 433 + 2, the selected one: the click on the edit square
    // selected its slot as well.
    EXPECT_EQ(ShownOn(dialog, 2053), SkinBitmap(435));
    // Enter is OK, which a selection lets through.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StyleEditorDialogsTest, EnterWithNothingSelectedIsRefusedLikeOk) {
    ComposeStyleSelection.fill(0);
    StyleSelectionDialog dialog(openers);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    QTest::keyClick(&dialog, Qt::Key_Return);
    test::ClickAt(dialog, kSelectionOk);
    EXPECT_TRUE(dialog.isVisible());
    // One 71 comes from Enter and one from the click, so both ways run into the same refusal.
    EXPECT_EQ(Codes(), (std::vector<int>{71, 71}));
    // OK would be refused again with nothing selected, so the window is hidden instead.
    dialog.hide();
}

TEST_F(StyleEditorDialogsTest, AVoiceChosenInTheInstrumentDialogIsStoredAndShown) {
    CurrentStyle = *StyleTableEntry(0, 8);
    CurrentStyle.partVoice[kPartBass] = 33;
    // These are the program's own openers, so the click on the bass opens a real InstrumentDialog.
    StyleDefinitionDialog definition(2, ProgramEditorOpeners());
    ASSERT_TRUE(test::ShowAndWait(definition));
    EXPECT_EQ(definition.windowTitle(), "Music Style Definition");
    const QRect bass(327, 75, 143, 67);
    EXPECT_TRUE(DrawnIn(definition, "Fingerd Electric Bass", bass));
    bool opened = false;
    test::WhenModalOpens([&](QWidget& top) {
        auto* instrument = qobject_cast<InstrumentDialog*>(&top);
        opened = instrument != nullptr;
        // Any other dialog is accepted at once, so that the test fails on opened below instead of
        // waiting for a window that stays up.
        if (!opened)
            return static_cast<SkinDialog&>(top).OnOK();
        EXPECT_EQ(instrument->GroupList()->currentText(), "Bass");
        EXPECT_EQ(instrument->InstrumentList()->currentText(), "Fingerd Electric Bass");
        // The group goes first, since the second index counts within it. Groups hold eight voices,
        // so item 2 of group 7 is 7 * 8 + 2 = 58, the value stored below; the earlier 33 was item
        // 1 of group 4.
        instrument->GroupList()->setCurrentIndex(7);
        instrument->InstrumentList()->setCurrentIndex(2);
        test::ClickAt(*instrument, {322, 251});
    });
    test::ClickAt(definition, {398, 100});
    EXPECT_TRUE(opened);
    EXPECT_EQ(CurrentStyle.partVoice[kPartBass], 58);
    EXPECT_TRUE(DrawnIn(definition, "Tuba", bass));
    // The old name must be gone too, as one text drawn over the other would satisfy the line
    // above.
    EXPECT_FALSE(DrawnIn(definition, "Fingerd Electric Bass", bass));
    test::ClickAt(definition, kSelectionOk);
    EXPECT_EQ(definition.result(), QDialog::Accepted);
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(StyleEditorDialogsTest, ToneDefinitionShowsOnlyTheVoicesTheMixerAndOk) {
    StyleDefinitionDialog tone(StyleDefinitionModel::kToneDefinition, openers);
    ASSERT_TRUE(test::ShowAndWait(tone));
    EXPECT_EQ(tone.windowTitle(), "Tone Definition");
    for (int placeholder : {2065, 2066, 2067, 2062, 2078})
        EXPECT_FALSE(tone.Control(placeholder)->isVisible()) << placeholder;
    for (int placeholder : {2050, 2054, 2061, 2063})
        EXPECT_TRUE(tone.Control(placeholder)->isVisible()) << placeholder;
    test::ClickAt(tone, {100, 300}); // where Tune would be
    EXPECT_TRUE(openers.pages.empty());
    test::ClickAt(tone, {100, 410});
    ASSERT_EQ(openers.pages.size(), 1u);
    EXPECT_EQ(openers.pages[0].first, StylePage::Mixer);
    tone.OnOK();
}

TEST_F(StyleEditorDialogsTest, ThePopupGuideShowsTheStylesDescriptionWithinItsWidth) {
    StyleSelectionDialog dialog(openers);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    AppSettings.PopupGuide = 0;
    EXPECT_EQ(dialog.ToolTipAt(Centre(M::kFirstSlot + 8)), "");
    AppSettings.PopupGuide = 1;
    StyleTableEntry(0, 8)->SetDescription(
        "A long description of a style that runs on well beyond one line of the guide");
    // The description was changed after the dialog opened, so the guide has to look it up when
    // asked. The edit square answers with the text of the slot it lies in.
    const QString tip = dialog.ToolTipAt(Centre(M::kFirstEdit + 8));
    EXPECT_GT(tip.count('\n'), 0);
    // A break takes the place of a blank, so turning the breaks back into blanks restores the
    // text.
    EXPECT_EQ(QString(tip).replace('\n', ' '),
              "A long description of a style that runs on well beyond one line of the guide");
    // A text without blanks is broken between its letters.
    const QString japanese = QString(60, QChar(0x3042));
    StyleTableEntry(0, 9)->SetDescription(japanese.toStdString());
    const QString unbroken = dialog.ToolTipAt(Centre(M::kFirstSlot + 9));
    EXPECT_GT(unbroken.count('\n'), 0);
    // Here the breaks are added between letters and replace none, so they are taken out to get the
    // 60 letters back.
    EXPECT_EQ(QString(unbroken).remove('\n'), japanese);
    // The width is measured in the tool tip's own font, and each line of both texts has to fit
    // into 288 pixels.
    for (const QString& line : (tip.split('\n') + unbroken.split('\n')))
        EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(line), 288) << line.toStdString();
    EXPECT_EQ(dialog.ToolTipAt({300, 40}), "Please select music styles.");
    dialog.OnOK();
}

} // namespace
} // namespace zep
