/*
 * Drives the style wizard's three pages through their modal loops and checks what they leave in
 * the shared CurrentStyle and StyleProfile. Accepting a page opens the following one from inside
 * its OnOK, so a WhenModalOpens callback has to be armed before the call that blocks. The voice
 * match draws random numbers, so the two tests that look at its outcome seed the generator first.
 * One of them compares the wizard's result with a direct ProfileOf and MatchStyleToProfile run
 * from the same seed.
 */
#include "editors/style/PartVoiceName.h"
#include "editors/style/StyleDefinitionModel.h"
#include "editors/style/StyleOperations.h"
#include "editors/style/StyleWizardPages.h"
#include "music/common/Random.h"
#include "style/StyleMatching.h"
#include "style/StyleProfile.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zep {
namespace {

class StyleWizardTest : public test::StyleEditorFixture {
protected:
    StyleWizardTest() { SetCurrentStyle(*StyleTableEntry(1, 4)); }

    // Runs the wizard from its first page and confirms every page as it opens.
    static void ConfirmEveryPage() {
        int seen = 0;
        // The callback arms itself again before it accepts a page, because OnOK does not return
        // until the following page has been dealt with. Counts 1 and 2 arm the next call and 3
        // does not, so no watch is left over for a later dialog.
        std::function<void(QWidget&)> confirm = [&](QWidget& page) {
            if (++seen < 3)
                test::WhenModalOpens(confirm);
            static_cast<StyleWizardPage&>(page).OnOK();
        };
        StyleWizardFeelingPage first;
        test::WhenModalOpens(confirm);
        first.exec();
        EXPECT_EQ(seen, 3);
    }
};

TEST_F(StyleWizardTest, UntouchedPagesMatchTheStylesOwnProfile) {
    const auto start = std::make_unique<StyleData>(CurrentStyle);
    StyleProfile = ProfileOf(*start);
    SeedRandom(3);
    MatchStyleToProfile();
    const auto expected = std::make_unique<StyleData>(CurrentStyle);
    const ProfileArray expectedProfile = StyleProfile;

    SetCurrentStyle(*start);
    // Overwrites the profile left by the direct run, so that the comparison below cannot pass on
    // stale values.
    StyleProfile.fill(10);
    SeedRandom(3);
    ConfirmEveryPage();
    EXPECT_EQ(std::memcmp(&CurrentStyle, expected.get(), sizeof(StyleData)), 0);
    EXPECT_EQ(StyleProfile, expectedProfile);
}

TEST_F(StyleWizardTest, WordButtonsMoveTheirSlidersToTheEndsAndTheSliderIsStored) {
    StyleProfile.fill(10);
    StyleWizardPlacePage place;
    ASSERT_TRUE(test::ShowAndWait(place));
    EXPECT_EQ(place.windowTitle(), "Style Wizard");
    ASSERT_EQ(place.RowCount(), 2);
    EXPECT_EQ(place.Word(0, true)->text(), "Eastern");
    EXPECT_EQ(place.Word(0, false)->text(), "Western");
    EXPECT_EQ(place.Slider(0)->value(), 10);
    place.Word(0, false)->click();
    EXPECT_EQ(place.Slider(0)->value(), 0);
    place.Word(0, true)->click();
    EXPECT_EQ(place.Slider(0)->value(), 20);
    // 7 is neither the starting 10 nor an end value, so finding it in the profile shows that the
    // slider's own position was stored.
    place.Slider(1)->setValue(7);

    bool thirdSeen = false;
    test::WhenModalOpens([&](QWidget& top) {
        auto& players = static_cast<StyleWizardPage&>(top);
        thirdSeen = true;
        // The second page's answers are stored before the third opens.
        EXPECT_EQ(StyleProfile[kProfileEastern], 20);
        EXPECT_EQ(StyleProfile[kProfileSouth], 7);
        ASSERT_EQ(players.RowCount(), 3);
        EXPECT_EQ(players.Word(1, true)->text(), "Solid");
        players.Word(1, true)->click();
        EXPECT_EQ(players.Slider(1)->value(), 20);
        players.Word(1, false)->click();
        EXPECT_EQ(players.Slider(1)->value(), 0);
        players.OnOK();
    });
    place.OnOK();
    EXPECT_TRUE(thirdSeen);
    EXPECT_FALSE(place.isVisible());
}

TEST_F(StyleWizardTest, TheMatchedVoicesShowOnTheDefinitionDialogAfterOk) {
    StyleDefinitionModel definition(0, openers);
    definition.LayoutButtons();
    // Nine entries let button numbers 1 to 8 index directly; entry 0 stays empty.
    std::vector<std::string> before(9);
    for (int button = 1; button <= 8; ++button)
        before[static_cast<size_t>(button)] = definition.ValueText(button);
    // Release(14) asks for the Operation page, and this handler answers by running OnWizard. That
    // asks for the Wizard dialog, which confirms the three pages, all before Release returns.
    openers.onPage = [&](StylePage page) {
        if (page == StylePage::Operation)
            OnWizard(openers);
    };
    openers.onStyleDialog = [](StyleDialog dialog) {
        if (dialog == StyleDialog::Wizard)
            ConfirmEveryPage();
    };
    SeedRandom(8);
    EXPECT_FALSE(definition.Release(14));
    EXPECT_EQ(CurrentStyle.StyleName(), "Original Style");
    // Parts in button order: button 1 shows parts[0], the melody.
    const int parts[] = {kPartMelody,   kPartHarmonyMain, kPartBass,        kPartDrumsMain,
                         kPartObligato, kPartHarmonySub,  kPartEnvironment, kPartDrumsSub};
    bool changed = false;
    for (int button = 1; button <= 8; ++button) {
        changed = changed || definition.ValueText(button) != before[static_cast<size_t>(button)];
        const int part = parts[button - 1];
        EXPECT_EQ(definition.ValueText(button), GetPartVoiceName(part, CurrentStyle.partVoice[part]))
            << button;
    }
    // The match searched new voices.
    EXPECT_TRUE(changed);
}

} // namespace
} // namespace zep
