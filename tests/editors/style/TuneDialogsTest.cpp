/*
 * Opens the tune dialogs and the tune structure page on the shared CurrentStyle, works their
 * controls by number or by clicks, and checks the stored fields and the recorded message codes.
 * Most tests show a dialog directly and call its handlers. The page test uses the fixture's
 * recording openers, which note the requested dialogs, while the last two tests use the program's
 * DialogOpeners. Those run modal loops, so the callback that fills in and closes the dialog must
 * be armed before each request.
 */
#include "editors/style/ChordProgressionDialog.h"
#include "editors/style/DialogOpeners.h"
#include "editors/style/ScaleCustomizeDialog.h"
#include "editors/style/TempoBarsDialog.h"
#include "editors/style/TempoSteps.h"
#include "editors/style/TuneOptionLists.h"
#include "editors/style/TuneStructurePage.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

class TuneDialogsTest : public test::StyleEditorFixture {
protected:
    TuneDialogsTest() { ResetStyleData(CurrentStyle); }
};

TEST_F(TuneDialogsTest, TheTempoDialogShowsItsPresetAndThePlayingTime) {
    // Tempos are microseconds per beat, so bpm is 60,000,000 divided by them. 857000 gives 70.01
    // and 850000 gives 70.59: two stored values within the same whole bpm share the preset "Slow".
    // 600000 is 100 bpm, which belongs to no preset.
    const struct {
        int32_t tempo;
        const char* preset;
    } presets[] = {{857000, "Slow"},   {850000, "Slow"},   {1000000, "Very slow"},
                   {600000, "Custom"}, {652000, "Fast"},   {500000, "Very fast"}};
    for (const auto& c : presets)
        EXPECT_STREQ(kTempoPresets[PresetOfTempo(c.tempo)].name, c.preset) << c.tempo;

    // The expected playing time is 120 seconds for both meters: 40 bars of 4 beats at 0.75 seconds
    // each. The meter code 1 is 3/4, and it does not change the figure.
    for (int32_t meter : {kMeter44, int32_t{1}}) {
        CurrentStyle.meter = meter;
        CurrentStyle.tempo = 750000;
        CurrentStyle.tuneBars = 40;
        TempoBarsDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        EXPECT_EQ(dialog.ControlAs<QLineEdit>(1492)->text(), "120") << meter;
        EXPECT_EQ(dialog.ControlAs<QComboBox>(2064)->currentText(), "Normal");
        EXPECT_EQ(dialog.ControlAs<QSpinBox>(1491)->value(), 80);
        dialog.close();
    }

    CurrentStyle.tempo = 857000;
    TempoBarsDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    auto* presetList = dialog.ControlAs<QComboBox>(2064);
    EXPECT_EQ(presetList->currentText(), "Slow");
    dialog.OnPresetChange(0);
    EXPECT_EQ(CurrentStyle.tempo, 1000000);
    EXPECT_EQ(dialog.ControlAs<QSpinBox>(1491)->value(), 60);
    // An arrow step after a preset makes the tempo a custom one.
    dialog.ControlAs<QSpinBox>(1491)->stepBy(1);
    EXPECT_EQ(presetList->currentText(), "Custom");
    // The step goes from 60 to 61 bpm. 60,000,000 / 61 is 983,606, and the tempo is kept in whole
    // milliseconds, which leaves 983000.
    EXPECT_EQ(CurrentStyle.tempo, 983000);
    dialog.ControlAs<QSpinBox>(1493)->setValue(16);
    // 16 bars is the lower limit, so the step down leaves the count where it is.
    dialog.ControlAs<QSpinBox>(1493)->stepBy(-1);
    EXPECT_EQ(CurrentStyle.tuneBars, 16);
    // 16 bars of 4 beats at 0.983 seconds come to 62.9 seconds, and the fraction is dropped.
    EXPECT_EQ(dialog.ControlAs<QLineEdit>(1492)->text(), "62");
    EXPECT_TRUE(Codes().empty());
}

TEST_F(TuneDialogsTest, TheTempoDialogRepairsATempoOfNoSpeed) {
    // 999 microseconds is less than one millisecond, so it holds zero whole milliseconds and gives
    // no usable speed. Opening the dialog replaces it in the style itself and reports code 0 once.
    CurrentStyle.tempo = 999;
    TempoBarsDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(CurrentStyle.tempo, kRepairedTempo);
    EXPECT_EQ(dialog.ControlAs<QSpinBox>(1491)->value(), 80);
    EXPECT_EQ(Codes(), std::vector<int>{0});
}

TEST_F(TuneDialogsTest, TheScaleNeedsThreeNotesAndWritesTheirDigits) {
    // A scale string is a tag of four characters followed by twelve digits, one for each semitone,
    // where 9 marks a note in the scale. Note n therefore sits at index 4 + n: this string holds
    // only note 0, and the click on key 4 sets index 8.
    CurrentStyle.SetOwnScale("ABCD900000000000");
    ScaleCustomizeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Scale Customize");
    EXPECT_EQ(ScaleFlagsOf(CurrentStyle)[0], 1);
    test::ClickAt(dialog, dialog.Key(4)->geometry().center());
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Codes(), std::vector<int>{1065});
    // The digits are written even when refused.
    EXPECT_EQ(std::string(CurrentStyle.scaleString, 16), "ABCD900090000000");
    // Note 7 is the third note, at index 11, so the same OK that was refused with two notes now
    // closes the dialog and adds no further message.
    dialog.ToggleNote(7);
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(std::string(CurrentStyle.scaleString, 16), "ABCD900090090000");
    EXPECT_EQ(Codes(), std::vector<int>{1065});
}

TEST_F(TuneDialogsTest, TheChordDialogShowsFixBassAndStoresItsChoices) {
    // 10 is the stored form of a ticked box and 0 of an unticked one. 7 is neither: it opens
    // unticked with message code 0, and since the box is not touched, accepting the dialog stores
    // 0 in its place.
    const struct {
        int32_t fixBass;
        bool ticked;
        std::vector<int> codes;
    } cases[] = {{10, true, {}}, {0, false, {}}, {7, false, {0}}};
    for (const auto& c : cases) {
        platform.messages.Clear();
        CurrentStyle.fixBass = c.fixBass;
        CurrentStyle.chordStyle = 9;
        CurrentStyle.progressionMethod = 3; // of no entry
        CurrentStyle.onChord = 1;
        ChordProgressionDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        EXPECT_EQ(dialog.ControlAs<QCheckBox>(2098)->isChecked(), c.ticked) << c.fixBass;
        EXPECT_EQ(Codes(), c.codes) << c.fixBass;
        EXPECT_EQ(dialog.ControlAs<QComboBox>(2064)->currentText(), "Sub Dominant");
        // A method without a list entry leaves the list with no selection. Accepting the dialog in
        // that state must keep the stored 3, which is checked below.
        EXPECT_EQ(dialog.ControlAs<QComboBox>(2065)->currentIndex(), -1);
        dialog.ControlAs<QComboBox>(2101)->setCurrentIndex(1);
        dialog.ControlAs<QCheckBox>(1794)->setChecked(false);
        test::ClickAt(dialog, dialog.Control(2067)->geometry().center());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(CurrentStyle.fixBass, c.ticked ? 10 : 0);
        EXPECT_EQ(CurrentStyle.progressionMethod, 3);
        EXPECT_EQ(CurrentStyle.chordLength, 1);
        EXPECT_EQ(CurrentStyle.onChord, 0);
    }
}

TEST_F(TuneDialogsTest, ThePageNormalisesOnOpeningAndStepsAndOpensByItsKeys) {
    CurrentStyle.tempo = 500000;
    // Three values that cannot stand: key mode 9 has no list entry and becomes 2, and a triplet
    // beat of 3 cannot go with 7/8, so the beat gives way and the meter stays.
    CurrentStyle.keyMode = 9;
    CurrentStyle.meter = kMeter78;
    CurrentStyle.tripletFeel = 3;
    TuneStructurePage page(openers);
    ASSERT_TRUE(test::ShowAndWait(page));
    EXPECT_EQ(page.windowTitle(), "Tune Structure");
    EXPECT_EQ(CurrentStyle.keyMode, 2);
    EXPECT_EQ(CurrentStyle.tripletFeel, kBeatProhibit);
    test::ClickAt(page, {600, 115}); // the tempo's right arrow
    EXPECT_EQ(CurrentStyle.tempo, TempoOfBpm(121));
    EXPECT_EQ(page.Model().ValueText(TuneStructureModel::kTempo), "121 bpm");
    test::ClickAt(page, {150, 75}); // the name box
    test::ClickAt(page, {40, 115}); // the name's left arrow, which does nothing
    test::ClickAt(page, {470, 75}); // the tempo box
    // Two requests from three clicks, in click order: the name's arrow asked for nothing.
    EXPECT_EQ(openers.styleDialogs, (std::vector<StyleDialog>{StyleDialog::TuneName, StyleDialog::TempoBars}));
    test::ClickAt(page, {540, 410});
    EXPECT_FALSE(page.isVisible());
}

TEST_F(TuneDialogsTest, TheProgramsOpenersOpenTheTunePageAndTheOperationDialog) {
    DialogOpeners dialogs;
    for (const auto& [page, title] : {std::pair{StylePage::TuneStructure, "Tune Structure"},
                                      std::pair{StylePage::Operation, "Style Operation"}}) {
        QString opened;
        test::WhenModalOpens([&](QWidget& top) {
            opened = top.windowTitle();
            static_cast<SkinDialog&>(top).OnOK();
        });
        dialogs.OpenStylePage(page, kPartMelody);
        EXPECT_EQ(opened, title);
    }
    // A style with its own chord progression, as the grid needs one.
    SetCurrentStyle(*StyleTableEntry(0, 1));
    // Notes 0, 4 and 7 make up the three that the scale dialog demands before its OK goes through.
    CurrentStyle.SetOwnScale("ABCD900090090000");
    for (const auto& [dialog, title] : {std::pair{StyleDialog::TempoBars, "Tempo & Bars"},
                                        std::pair{StyleDialog::ChordProgression, "Chord Progression"},
                                        std::pair{StyleDialog::ScaleCustomize, "Scale Customize"},
                                        std::pair{StyleDialog::StyleChords, "Chord Input"}}) {
        QString opened;
        test::WhenModalOpens([&](QWidget& top) {
            opened = top.windowTitle();
            static_cast<SkinDialog&>(top).OnOK();
            // A dialog may stay open after OK. It is then ended by hand, because RunStyleDialog
            // would otherwise never return from the modal loop.
            if (top.isVisible())
                static_cast<QDialog&>(top).done(QDialog::Rejected);
        });
        dialogs.RunStyleDialog(dialog);
        EXPECT_EQ(opened, title);
    }
    // Checked before the knowledge base is opened, since that one does leave messages.
    EXPECT_TRUE(Codes().empty());
    QString opened;
    test::WhenModalOpens([&](QWidget& top) {
        opened = top.windowTitle();
        static_cast<SkinDialog&>(top).OnOK();
    });
    dialogs.RunStyleDialog(StyleDialog::KnowledgeBase);
    EXPECT_EQ(opened, "Knowledge Base");
    // The scratch program folder holds no knowledge files.
    EXPECT_EQ(Codes(), (std::vector<int>{91, 92}));
}

TEST_F(TuneDialogsTest, TheNameDialogKeepsNineteenBytesOfWholeCharacters) {
    // At most 19 bytes are kept, and a character that would cross that limit is dropped whole. Ten
    // two-byte characters take 20 bytes, so nine remain (18 bytes). Seven three-byte characters
    // take 21, so six remain (18 bytes). The 26 plain letters are cut to exactly 19.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B\xE3\x81\x8D",
         "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B"},
        {"Short", "Short"},
    };
    DialogOpeners dialogs;
    for (const auto& c : cases) {
        CurrentStyle.SetStyleName("Before");
        bool opened = false;
        test::WhenModalOpens([&](QWidget& top) {
            opened = true;
            auto& name = static_cast<SkinDialog&>(top);
            EXPECT_EQ(name.ControlAs<QLineEdit>(2090)->text(), "Before");
            name.ControlAs<QLineEdit>(2090)->setText(QString::fromUtf8(c.typed));
            name.OnOK();
        });
        dialogs.RunStyleDialog(StyleDialog::TuneName);
        EXPECT_TRUE(opened);
        EXPECT_EQ(CurrentStyle.StyleName(), c.kept) << c.typed;
    }
}

} // namespace
} // namespace zep
