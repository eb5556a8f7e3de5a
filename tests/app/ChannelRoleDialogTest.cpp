/*
 * Shows the channel role dialog on a small hand-made analysis and drives it through its controls
 * and its OK button. One test checks the layout and the values it opens with; the other follows a
 * refused and then an accepted choice into the analyzer and CurrentSourceRange. Each test builds
 * its own choice and dialog on the fixture's analyzer and song.
 */
#include "app/ChannelRoleDialog.h"

#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "skin/SkinBitmaps.h"
#include "style/ChannelRoleChoice.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"
#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace zep {
namespace {

using test::NoteRow;

class ChannelRoleDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    ChannelRoleDialogTest() {
        // Three channels are in use, and channel 0 is the only one with the melody, which the
        // refusal test depends on.
        analyzer.used[0] = analyzer.used[3] = analyzer.used[9] = 1;
        analyzer.role[0] = kRoleMelody;
        analyzer.role[3] = kRoleBass;
        analyzer.role[9] = kRoleChord;
        analyzer.bars = 12;
    }
    // An accepted dialog changes this global, so the value saved at construction is put back for
    // later tests.
    ~ChannelRoleDialogTest() override { CurrentSourceRange = savedRange; }

    static constexpr QPoint kOk{547, 411};
    test::TestPlatform platform;
    ChannelRoleAnalyzer analyzer;
    MidiF0Data song = test::NotesSong({NoteRow(0, 0, 72, 100, 96)}, 96);
    SourceRange savedRange = CurrentSourceRange;
};

TEST_F(ChannelRoleDialogTest, OpensOnTheAnalysisInItsLayout) {
    ChannelRoleChoice choice(analyzer, song, 96, false);
    ChannelRoleDialog dialog(choice);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Chanel Roles");
    EXPECT_EQ(dialog.size(), QSize(644, 464));
    EXPECT_EQ(dialog.ControlAs<QLabel>(1038)->text(), "Please, specify the role of chanel!");
    EXPECT_EQ(dialog.ControlAs<QLabel>(60020)->text(), "Chanel 1");
    EXPECT_EQ(dialog.ControlAs<QLabel>(60015)->text(), "Chanel 16");
    EXPECT_EQ(dialog.RoleBox(0)->count(), 7);
    EXPECT_EQ(dialog.RoleBox(0)->currentText(), "Melody");
    EXPECT_EQ(dialog.RoleBox(3)->currentText(), "Bass");
    // The analysis gave channel 9 the chord role, yet the dialog offers it as drums.
    EXPECT_EQ(dialog.RoleBox(9)->currentText(), "Drums");
    // Channel 5 is unused, so it has no selection and cannot be edited.
    EXPECT_EQ(dialog.RoleBox(5)->currentIndex(), -1);
    EXPECT_FALSE(dialog.RoleBox(5)->isEnabled());
    EXPECT_FALSE(dialog.ListenBox(5)->isEnabled());
    EXPECT_EQ(dialog.ListenBox(11)->text(), "Listen");
    // Channel 12 sits in the second column, fourth row.
    EXPECT_EQ(dialog.RoleBox(11)->pos(), QPoint(300 + 135, 105 + 35 * 3));
    EXPECT_EQ(dialog.ListenBox(11)->pos(), QPoint(300 + 270, 105 + 35 * 3));
    EXPECT_EQ((std::pair{dialog.StartBox()->value(), dialog.EndBox()->value()}), (std::pair{1, 12}));
    EXPECT_EQ(dialog.EndBox()->maximum(), 12);
    test::SaveArtifact(dialog, "channel_role_dialog.png");
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ChannelRoleDialogTest, OkStaysOpenUntilTheChoiceIsAcceptedAndTakesTheRange) {
    ChannelRoleChoice choice(analyzer, song, 96, false);
    ChannelRoleDialog dialog(choice);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    // Takes the melody away from its only channel, so that OK is refused.
    dialog.RoleBox(0)->setCurrentIndex(kRoleItemHarmony);
    test::ClickAt(dialog, kOk);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{NumberedErrorText(77)});
    // The refused choice has already been written to the analyzer.
    EXPECT_EQ(analyzer.role[0], kRoleChord);

    dialog.RoleBox(0)->setCurrentIndex(kRoleItemMelody);
    dialog.StartBox()->setValue(3);
    dialog.EndBox()->setValue(6);
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(analyzer.role[9], kRoleDrums);
    // Bars 3 to 6 become a zero-based start, 3 - 1 = 2, and a length, 6 - 3 + 1 = 4.
    EXPECT_EQ(CurrentSourceRange, (SourceRange{2, 4}));
}

} // namespace
} // namespace zep
