/*
 * Checks how voice numbers become names and list positions, and how a choice becomes a voice
 * number again. InstrumentChoice keeps the group, the entry and the voice it was given, and
 * InstrumentDialog shows that state in two lists and hands back the voice after OK. A voice
 * outside the lists selects no entry and comes back unchanged unless something is chosen.
 */
#include "editors/style/InstrumentDialog.h"

#include "editors/style/PartVoiceName.h"
#include "skin/SkinBitmaps.h"
#include "style/StyleData.h"
#include "support/TestPlatform.h"
#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using F = InstrumentFamily;

TEST(PartVoiceNameTest, NamesKitsVoicesAndNoVoiceAndSaysWhenAVoiceHasNoName) {
    const struct {
        int part;
        int32_t voice;
        const char* name;
        // An empty name does not by itself bring a message: kit 7 has no name and stays quiet,
        // while voice 152 and voice -1 are reported.
        bool message;
    } cases[] = {
        {kPartDrumsMain, 1, "Acoustic Set", false},
        {kPartDrumsMain, 4, "Techno Set", false},
        {kPartDrumsMain, 256, "---", false},
        {kPartDrumsMain, 7, "", false},
        {kPartMelody, 256, "---", false},
        {kPartMelody, 0, "Acoustic Grand Piano", false},
        {kPartHarmonyMain, 151, "Undef Variation7", false},
        {kPartEnvironment, 126, "Applause", false},
        {kPartDrumsSub, 113, "Agogo", false},
        {kPartMelody, 152, "", true},
        {kPartBass, -1, "", true},
    };
    for (const auto& c : cases) {
        // A new platform for each case starts the message count at zero.
        test::TestPlatform platform;
        EXPECT_EQ(GetPartVoiceName(c.part, c.voice), c.name) << c.part << ": " << c.voice;
        // Fatal on a mismatch, because the lines below index the first message.
        ASSERT_EQ(platform.messages.Count(), c.message ? 1u : 0u) << c.part << ": " << c.voice;
        if (c.message) {
            EXPECT_EQ(platform.messages.Shown()[0].code, 0);
            EXPECT_EQ(platform.messages.Texts()[0], "undefined error!");
        }
    }
}

TEST(InstrumentChoiceTest, OpensOnTheGroupAndEntryOfTheVoiceOrOnNothing) {
    const struct {
        F family;
        int32_t voice;
        // In the instrument family a group holds eight voices, so voice 25 is group 3, entry 1 (3
        // * 8 + 1) and 140 is group 17, entry 4. Voice 256 has group 19 to itself. An unknown
        // voice gives -1 for both here, whereas the fixed lists keep group 0 and lose just the
        // entry.
        int group, instrument;
        const char* groupText; // of the group chosen, or the only one
        const char* instrumentText;
    } cases[] = {
        {F::Instruments, 25, 3, 1, "Guitar", "Steel String Guitar"},
        {F::Instruments, 140, 17, 4, "Custom(1)", "Melody Variation"},
        {F::Instruments, 151, 18, 7, "Custom(2)", "Undef Variation7"},
        {F::Instruments, 256, 19, 0, "None", "---"},
        {F::Instruments, 200, -1, -1, nullptr, nullptr},
        {F::Instruments, -1, -1, -1, nullptr, nullptr},
        {F::DrumSets, 3, 0, 2, "---", "Ethnic Set"},
        {F::SoundEffects, 122, 0, 3, "---", "Sheashore"},
        {F::Percussion, 47, 0, 4, "---", "Timpany"},
        {F::Percussion, 120, 0, -1, "---", nullptr},
    };
    for (const auto& c : cases) {
        const InstrumentChoice choice(c.family, c.voice);
        // Names the family and voice in a failure, since all cases share these lines.
        const std::string what = std::to_string(static_cast<int>(c.family)) + ": " + std::to_string(c.voice);
        EXPECT_EQ(choice.Group(), c.group) << what;
        EXPECT_EQ(choice.Instrument(), c.instrument) << what;
        EXPECT_EQ(choice.GroupsOffered(), c.family == F::Instruments) << what;
        const auto groups = choice.GroupTexts(), instruments = choice.InstrumentTexts();
        EXPECT_EQ(groups.size(), c.family == F::Instruments ? 20u : 1u) << what;
        // A null text marks a position of -1, which as a size_t would be far out of range and make
        // at() throw.
        if (c.groupText) {
            EXPECT_EQ(groups.at(static_cast<size_t>(c.group)), c.groupText) << what;
        }
        if (c.instrumentText) {
            EXPECT_EQ(instruments.at(static_cast<size_t>(c.instrument)), c.instrumentText) << what;
        }
        // Nothing chosen: OK gives back the voice it was given.
        EXPECT_EQ(choice.Voice(), c.voice) << what;
    }
}

TEST(InstrumentChoiceTest, ANewGroupOrEntryGivesItsVoice) {
    InstrumentChoice brass(F::Instruments, 25);
    // A new group selects its first entry: 7 * 8 = 56. Entry 2 of it is then 56 + 2 = 58.
    brass.ChangeGroup(7);
    EXPECT_EQ(brass.InstrumentTexts().front(), "Trumpet");
    EXPECT_EQ(brass.Voice(), 56);
    brass.ChooseInstrument(2);
    EXPECT_EQ(brass.Voice(), 58);
    brass.ChangeGroup(19);
    EXPECT_EQ(brass.InstrumentTexts(), std::vector<std::string>{"---"});
    EXPECT_EQ(brass.Voice(), 256);

    InstrumentChoice unknown(F::Instruments, 200);
    unknown.ChooseInstrument(3); // no group yet: nothing to choose from
    EXPECT_EQ(unknown.Voice(), 200);
    // Choosing a group makes the choice valid from here on: 18 * 8 = 144 replaces the unknown 200.
    unknown.ChangeGroup(18);
    EXPECT_EQ(unknown.InstrumentTexts().size(), 8u);
    EXPECT_EQ(unknown.Voice(), 144);

    InstrumentChoice percussion(F::Percussion, 47);
    percussion.ChangeGroup(3); // the group list is shut for the fixed lists
    EXPECT_EQ(percussion.Group(), 0);
    percussion.ChooseInstrument(5);
    EXPECT_EQ(percussion.Voice(), 256);
    // Entry 9 selects nothing, so the voice falls back to the 47 given at construction, not to the
    // 256 chosen just before.
    percussion.ChooseInstrument(9);
    EXPECT_EQ(percussion.Voice(), 47);
}

class InstrumentDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    // Where the tests click for OK, in the dialog's own coordinates; it depends on the layout of
    // the 346 by 288 window.
    static constexpr QPoint kOk{322, 251};
    // Collects the messages of one test, so a test can also prove that none were shown.
    test::TestPlatform platform;
};

TEST_F(InstrumentDialogTest, AGroupChosenFillsTheInstrumentsAndOkGivesTheVoice) {
    InstrumentDialog dialog(F::Instruments, 25);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Instrument");
    EXPECT_EQ(dialog.size(), QSize(346, 288));
    EXPECT_EQ(dialog.GroupList()->currentText(), "Guitar");
    EXPECT_EQ(dialog.InstrumentList()->currentText(), "Steel String Guitar");
    EXPECT_EQ(dialog.GroupList()->pos(), QPoint(45, 90));
    EXPECT_EQ(dialog.InstrumentList()->pos(), QPoint(45, 203));
    // Changing the group refills the instrument list and selects its first entry, so OK gives 7 *
    // 8 = 56 without a touch on the second list.
    dialog.GroupList()->setCurrentIndex(7);
    EXPECT_EQ(dialog.InstrumentList()->count(), 8);
    EXPECT_EQ(dialog.InstrumentList()->currentText(), "Trumpet");
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Voice(), 56);
}

TEST_F(InstrumentDialogTest, TheFixedListsShutTheGroupListAndAVoiceNotInThemComesBack) {
    InstrumentDialog kit(F::DrumSets, 3);
    ASSERT_TRUE(test::ShowAndWait(kit));
    EXPECT_FALSE(kit.GroupList()->isEnabled());
    EXPECT_EQ(kit.GroupList()->currentText(), "---");
    EXPECT_EQ(kit.InstrumentList()->currentText(), "Ethnic Set");
    // The last entry of the kit list stands for no voice, which is 256 in this family too.
    kit.InstrumentList()->setCurrentIndex(4);
    test::ClickAt(kit, kOk);
    EXPECT_EQ(kit.Voice(), 256);

    // Voice 200 belongs to no group and 5 is not among the sound effects. Both open with no entry
    // selected, and OK must not turn that into some voice from the list.
    for (const auto& [family, voice] : {std::pair{F::Instruments, 200}, {F::SoundEffects, 5}}) {
        InstrumentDialog outside(family, voice);
        ASSERT_TRUE(test::ShowAndWait(outside));
        EXPECT_EQ(outside.InstrumentList()->currentIndex(), -1) << voice;
        test::ClickAt(outside, kOk);
        EXPECT_EQ(outside.Voice(), voice);
    }
    // Unlike GetPartVoiceName, the dialog accepts a voice it cannot name without a message.
    EXPECT_EQ(platform.messages.Count(), 0u);
}

} // namespace
} // namespace zep
