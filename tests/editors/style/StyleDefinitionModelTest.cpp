/*
 * Drives StyleDefinitionModel without a window: buttons are released by number, and scripted
 * openers stand in for the dialogs and pages they would open. A voice answered by an opener goes
 * into CurrentStyle.partVoice, and the model's text for that button follows it. The launcher
 * buttons open pages that may change voices without the model taking part, so one test checks
 * which texts are refreshed afterwards. The tests that read texts call LayoutButtons first.
 */
#include "editors/style/StyleDefinitionModel.h"

#include "style/VoiceNameTable.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using F = InstrumentFamily;
using M = StyleDefinitionModel;

// The base class is built first, so its guard has already saved CurrentStyle when this constructor
// overwrites it.
class StyleDefinitionModelTest : public test::StyleEditorFixture {
protected:
    StyleDefinitionModelTest() {
        CurrentStyle = *StyleTableEntry(0, 8);
        // Together with the three lines below, these are the voices the first test expects the
        // opener to be handed, its column "was".
        for (int part : {kPartMelody, kPartHarmonyMain, kPartBass, kPartObligato, kPartHarmonySub})
            CurrentStyle.partVoice[part] = 0;
        CurrentStyle.partVoice[kPartDrumsMain] = 1;
        CurrentStyle.partVoice[kPartEnvironment] = 123;
        CurrentStyle.partVoice[kPartDrumsSub] = 113;
    }
};

TEST_F(StyleDefinitionModelTest, AVoiceChosenIsStoredAndNamedButTheMelodyKeepsAVoice) {
    // The rows build on each other: the first stores 40 for the melody, so the second finds 40
    // there. Its answer 256, shown as "---" on the harmony buttons, is refused with message 1040
    // and 40 stays, while the harmony rows do store 256.
    const struct {
        int button;
        int part;
        F family;
        int32_t was, answer, stored;
        const char* name;
        std::vector<int> codes;
    } cases[] = {
        {1, kPartMelody, F::Instruments, 0, 40, 40, "Violin", {}},
        {1, kPartMelody, F::Instruments, 40, 256, 40, "Violin", {1040}},
        {2, kPartHarmonyMain, F::Instruments, 0, 256, 256, "---", {}},
        {3, kPartBass, F::Instruments, 0, 33, 33, "Fingerd Electric Bass", {}},
        {4, kPartDrumsMain, F::DrumSets, 1, 2, 2, "Electric Set", {}},
        {5, kPartObligato, F::Instruments, 0, 151, 151, "Undef Variation7", {}},
        {6, kPartHarmonySub, F::Instruments, 0, 256, 256, "---", {}},
        {7, kPartEnvironment, F::SoundEffects, 123, 126, 126, "Applause", {}},
        {8, kPartDrumsSub, F::Percussion, 113, 47, 47, "Timpani", {}},
    };
    M model(2, openers);
    model.LayoutButtons();
    EXPECT_EQ(model.ValueText(1), VoiceNameTable[0]);
    EXPECT_EQ(model.ValueText(4), "Acoustic Set");
    for (const auto& c : cases) {
        platform.messages.Clear();
        // Cleared for each row, so that a size of 1 proves that this release asked exactly once.
        openers.instruments.clear();
        openers.instrumentAnswers = {c.answer};
        EXPECT_FALSE(model.Release(c.button));
        ASSERT_EQ(openers.instruments.size(), 1u) << c.button;
        EXPECT_EQ(openers.instruments[0].family, c.family) << c.button;
        EXPECT_EQ(openers.instruments[0].voice, c.was) << c.button;
        EXPECT_EQ(CurrentStyle.partVoice[c.part], c.stored) << c.button;
        EXPECT_EQ(model.ValueText(c.button), c.name) << c.button;
        EXPECT_EQ(Codes(), c.codes) << c.button;
    }
}

TEST_F(StyleDefinitionModelTest, EachLauncherOpensItsPageAndTheVoicesItMayHaveChangedAreNamedAnew) {
    M model(2, openers);
    model.LayoutButtons();
    // Every page gives every part a new voice; the names follow only where the page edits voices.
    openers.onPage = [](StylePage page) {
        for (int part : {kPartMelody, kPartHarmonyMain, kPartBass, kPartObligato, kPartHarmonySub,
                         kPartEnvironment, kPartDrumsSub})
            CurrentStyle.partVoice[part] += 1;
        // Button 4 has to show a new name twice, from voice 1 to 3 after RhythmDefinition and from
        // 3 to 4 after Operation. With 3 throughout, the last row would miss it.
        CurrentStyle.partVoice[kPartDrumsMain] = page == StylePage::Operation ? 4 : 3;
    };
    const struct {
        int button;
        StylePage page;
        std::vector<int> renamed;
    } cases[] = {
        {9, StylePage::TuneStructure, {}},
        {10, StylePage::MelodyStructure, {}},
        {11, StylePage::HarmonyDefinition, {2, 5, 6}},
        {12, StylePage::RhythmDefinition, {3, 4, 8}},
        {13, StylePage::Mixer, {}},
        {14, StylePage::Operation, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        // The voices pile up over the rows while the texts may lag behind. The bass is 1 after
        // TuneStructure, yet its text still names voice 0; RhythmDefinition, the fourth page,
        // brings it straight to voice 4.
        std::vector<std::string> before;
        for (int b = 1; b <= 8; ++b)
            before.push_back(model.ValueText(b));
        openers.pages.clear();
        EXPECT_FALSE(model.Release(c.button));
        ASSERT_EQ(openers.pages.size(), 1u) << c.button;
        EXPECT_EQ(openers.pages[0].first, c.page) << c.button;
        EXPECT_EQ(openers.pages[0].second, kPartMelody) << c.button;
        std::vector<int> renamed;
        for (int b = 1; b <= 8; ++b)
            if (model.ValueText(b) != before[static_cast<size_t>(b - 1)])
                renamed.push_back(b);
        EXPECT_EQ(renamed, c.renamed) << c.button;
    }
    EXPECT_EQ(model.ValueText(4), "Techno Set");
    EXPECT_TRUE(model.Release(M::kOk));
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(StyleDefinitionModelTest, ToneDefinitionOffersOnlyTheVoicesTheMixerAndOk) {
    M tone(M::kToneDefinition, openers);
    M style(2, openers);
    EXPECT_STREQ(tone.Title(), "Tone Definition");
    EXPECT_STREQ(style.Title(), "Music Style Definition");
    for (int b = 0; b < M::kButtons; ++b) {
        const bool offered = b <= 8 || b == M::kVolume;
        EXPECT_EQ(tone.Offered(b), offered) << b;
        EXPECT_TRUE(style.Offered(b)) << b;
    }
    // Releasing a button that is not offered opens nothing. 13 is absent from the list because it
    // launches the mixer, which is offered.
    for (int hidden : {9, 10, 11, 12, 14})
        EXPECT_FALSE(tone.Release(hidden));
    EXPECT_TRUE(openers.pages.empty());
    tone.Release(M::kVolume);
    ASSERT_EQ(openers.pages.size(), 1u);
    EXPECT_EQ(openers.pages[0].first, StylePage::Mixer);
    // The numbers just outside the range, -1 and kButtons, count as not offered.
    EXPECT_FALSE(tone.Offered(-1));
    EXPECT_FALSE(tone.Offered(M::kButtons));
}

} // namespace
} // namespace zep
