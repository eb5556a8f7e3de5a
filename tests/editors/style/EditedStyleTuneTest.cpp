#include "app/SkinBitmaps.h"
#include "editors/style/MelodyOptionLists.h"
#include "editors/style/MelodyStructureModel.h"
#include "editors/style/PatternChoiceDialog.h"
#include "editors/style/PatternLists.h"
#include "music/midi/MidiF1Data.h"
#include "support/SongRows.h"
#include "tests/app/SkinTestSupport.h"
#include "tests/compose/TuneFixture.h"
#include "tests/editors/ScriptedOpeners.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zep {
namespace {

using test::TrackRow;

class EditedStyleTuneTest : public test::BuiltinStyleTuneFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }

    std::map<int, std::vector<TrackRow>> ComposeNotes(uint32_t seed) {
        EXPECT_EQ(Compose(seed), 1);
        return test::NotesByChannel(MidiF1Data::FromFile(TunePath().string()));
    }
    test::ScriptedOpeners openers;
};

TEST_F(EditedStyleTuneTest, ATuneFollowsTheMelodyAlgorithmAndTheHarmonyPatternChosenInTheEditors) {
    // The first built-in style that plays Harmony(Main).
    int slot = 1;
    while (slot < kStyleSlots && StyleTableEntry(0, slot)->partVoice[kPartHarmonyMain] == kVoiceOff)
        ++slot;
    ASSERT_LT(slot, kStyleSlots);
    SetCurrentStyle(*StyleTableEntry(0, slot));
    const StyleData style = CurrentStyle;
    const std::map<int, std::vector<TrackRow>> before = ComposeNotes(11);
    ASSERT_TRUE(before.contains(kPartMelody) && before.contains(kPartHarmonyMain));

    SetCurrentStyle(style);
    const int32_t algorithm = style.partParams[kPartMelody].algorithm == 5 ? 1 : 5;
    openers.listAnswers.push_back({MelodyAlgorithmOptions.ChoiceOf(algorithm), 0});
    MelodyStructureModel(kPartMelody).Choose(MelodyStructureModel::kAlgorithm, openers);
    ASSERT_EQ(CurrentStyle.partParams[kPartMelody].algorithm, algorithm);

    const int32_t pattern = style.harmonyMainPattern == 12 ? 4 : 12; // Whole note, else Pops
    PatternChoiceKind = kPartHarmonyMain;
    PatternChoiceDialog chooser;
    ASSERT_TRUE(test::ShowAndWait(chooser));
    chooser.ControlAs<QComboBox>(2064)->setCurrentIndex(HarmonyPatterns().ChoiceOf(pattern));
    test::ClickAt(chooser, chooser.Control(2067)->geometry().center());
    ASSERT_EQ(CurrentStyle.harmonyMainPattern, pattern);

    const std::map<int, std::vector<TrackRow>> after = ComposeNotes(11);
    ASSERT_TRUE(after.contains(kPartMelody) && after.contains(kPartHarmonyMain));
    EXPECT_NE(after.at(kPartMelody), before.at(kPartMelody));
    EXPECT_NE(after.at(kPartHarmonyMain), before.at(kPartHarmonyMain));

    // The same seed on the style as it was gives the first tune again.
    SetCurrentStyle(style);
    EXPECT_EQ(ComposeNotes(11), before);
}

} // namespace
} // namespace zep
