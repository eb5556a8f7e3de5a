/*
 * Shows each tune, style operation, wizard and knowledge base screen with presentable content and
 * saves a picture of it, checking only that the picture file exists and, for the knowledge base,
 * that no message was raised. Keep shows a screen and passes it to KeepShown, which saves and
 * closes it. Screens that need selections made after they appear are shown by the test itself and
 * go straight to KeepShown.
 */
#include "editors/style/ChordAdditionDialog.h"
#include "editors/style/ChordProgressionDialog.h"
#include "editors/style/KnowledgeBaseDialog.h"
#include "editors/style/ResolutionPatternDialog.h"
#include "editors/style/ScaleCustomizeDialog.h"
#include "editors/style/StyleOperationDialog.h"
#include "editors/style/StyleWizardPages.h"
#include "editors/style/TempoBarsDialog.h"
#include "editors/style/TuneStructurePage.h"
#include "skin/TuneNameDialog.h"
#include "style/StyleProfile.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zep {
namespace {

class TuneScreensTest : public test::StyleEditorFixture {
protected:
    TuneScreensTest() {
        SetCurrentStyle(*StyleTableEntry(0, 1));
        const QString name = QGuiApplication::platformName();
        // Pictures taken on a platform other than xcb carry its name, as in
        // "screen-tempo-bars-offscreen.png", so that runs on different platforms do not overwrite
        // each other's files.
        suffix_ = name == "xcb" ? "" : "-" + name.toStdString();
    }
    void Keep(QWidget& screen, const std::string& name) {
        // A failed ASSERT returns from Keep alone, so the test goes on to the remaining screens.
        ASSERT_TRUE(test::ShowAndWait(screen)) << name;
        KeepShown(screen, name);
    }
    void KeepShown(QWidget& screen, const std::string& name) {
        // Lets pending layout and paint events run, so that selections made just before show up in
        // the picture.
        QCoreApplication::processEvents();
        EXPECT_TRUE(std::filesystem::exists(test::SaveArtifact(screen, "screen-" + name + suffix_ + ".png")));
        screen.close();
    }

private:
    std::string suffix_;
};

TEST_F(TuneScreensTest, KeepsAScreenshotOfTheTunePageItsDialogsTheOperationsAndTheWizard) {
    TuneStructurePage page(openers);
    Keep(page, "tune-structure");
    TuneNameDialog name;
    // The dialog's text is a fixed buffer, so a longer name is cut to fit and still ends in a
    // zero.
    std::snprintf(name.text, sizeof(name.text), "%s", std::string(CurrentStyle.StyleName()).c_str());
    Keep(name, "tune-name-of-style");
    TempoBarsDialog tempo;
    Keep(tempo, "tempo-bars");
    ChordProgressionDialog chords;
    Keep(chords, "chord-progression");
    CurrentStyle.SetOwnScale("CUST900090090000");
    ScaleCustomizeDialog scale;
    Keep(scale, "scale-customize");
    StyleOperationDialog operation(openers);
    Keep(operation, "style-operation");
    // The wizard pages show StyleProfile on their sliders, so it is worked out from the current
    // style before they are built.
    ComputeStyleProfile();
    StyleWizardFeelingPage feeling;
    Keep(feeling, "style-wizard-feeling");
    StyleWizardPlacePage place;
    Keep(place, "style-wizard-place");
    StyleWizardPlayersPage players;
    Keep(players, "style-wizard-players");
}

TEST_F(TuneScreensTest, KeepsAScreenshotOfTheKnowledgeBaseEditorAndItsBuilders) {
    // The knowledge files must be in the test's own program folder, under the names set in the
    // style, before the editor is opened. Without them it reports messages, and the final check
    // would fail.
    for (const char* name : {"PATTERN.DB", "RESOLUT.DB"})
        std::filesystem::copy_file(std::filesystem::path(ZEP_BUILD_DIR) / name, platform.folder / name);
    CurrentStyle.SetPatternFileName("PATTERN.DB");
    CurrentStyle.SetResolutFileName("RESOLUT.DB");
    KnowledgeBaseDialog editor;
    ASSERT_TRUE(test::ShowAndWait(editor));
    editor.List(KnowledgeList::Transitions)->setCurrentRow(2);
    KeepShown(editor, "knowledge-base");
    ChordAdditionDialog addition;
    ASSERT_TRUE(test::ShowAndWait(addition));
    addition.FromRoots()->setCurrentRow(2);
    addition.FromTypes()->setCurrentRow(2);
    addition.ToRoots()->setCurrentRow(7);
    addition.ToTypes()->setCurrentRow(0);
    KeepShown(addition, "chord-addition");
    ResolutionPatternDialog resolution;
    ASSERT_TRUE(test::ShowAndWait(resolution));
    // Each chord is picked by root and type rows first and then added, giving a pattern of three
    // chords.
    for (auto [root, type] : {std::pair{2, 2}, std::pair{7, 0}, std::pair{0, 1}}) {
        resolution.Roots()->setCurrentRow(root);
        resolution.Types()->setCurrentRow(type);
        resolution.AddPickedChord();
    }
    KeepShown(resolution, "resolution-pattern");
    EXPECT_TRUE(Codes().empty());
}

} // namespace
} // namespace zep
