/*
 * Tests the Harmony and Rhythm Definition pages, mostly through their models and at the end
 * through the real windows. A model reads and writes CurrentStyle: Step moves a box through its
 * list, Choose asks the user through openers, and ValueText gives the text shown. Opening a page
 * steps its boxes by 0, which brings values outside the lists back into them. A part whose voice
 * is off darkens its pattern box too, and Choose then opens nothing for it. CurrentStyle and
 * UserDrumPattern are global, so each test sets the values it depends on before it acts.
 */
#include "editors/common/PatternPreview.h"
#include "editors/style/CreateDrumDialog.h"
#include "editors/style/HarmonyDefinitionModel.h"
#include "editors/style/HarmonyDefinitionPage.h"
#include "editors/style/RhythmDefinitionModel.h"
#include "editors/style/RhythmDefinitionPage.h"
#include "music/common/Random.h"
#include "music/midi/MidiF0Data.h"
#include "style/GridServices.h"
#include "support/ComposeStateGuard.h"
#include "support/TrackRows.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/DrawnTexts.h"
#include "tests/skin/SkinTestSupport.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zep {
namespace {

using H = HarmonyDefinitionModel;
using R = RhythmDefinitionModel;

class DefinitionPagesTest : public test::StyleEditorFixture {
protected:
    // The values the tests count on come after the reset, which would otherwise overwrite them.
    // They are entries of the lists, so opening a page leaves them alone: pattern 4 reads "Pops",
    // obligato kind 6 "Same as Melody" and rhythm 1 "8BEAT".
    DefinitionPagesTest() {
        ResetStyleData(CurrentStyle);
        FinishStyleData(CurrentStyle);
        for (int part : {kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass})
            CurrentStyle.partVoice[part] = 40;
        CurrentStyle.partVoice[kPartDrumsMain] = 1;
        CurrentStyle.partVoice[kPartDrumsSub] = 113;
        CurrentStyle.obligatoKind = 6;
        CurrentStyle.harmonyMainPattern = CurrentStyle.harmonySubPattern = 4;
        CurrentStyle.bassKind = 2;
        CurrentStyle.rhythmPattern = 1;
        CurrentStyle.subDrumKind = 0;
    }
    // A step of 0 moves nothing but still checks the value against its list. The model gives the
    // order of the boxes.
    static void Open(ValueBoxModel& model) {
        for (int box : model.OpeningOrder())
            model.Step(box, 0);
    }
    // As a member it is built before the constructor body runs, so it is in place when the body
    // changes CurrentStyle.
    test::ComposeStateGuard state;
};

TEST_F(DefinitionPagesTest, APartWithoutVoiceShowsNoPatternUntilItsVoiceIsStepped) {
    H model;
    CurrentStyle.partVoice[kPartHarmonyMain] = kVoiceOff;
    Open(model);
    EXPECT_EQ(model.ValueText(H::kMainVoice), "---");
    EXPECT_EQ(model.ValueText(H::kMainPattern), "---");
    // Neither call may act on a dark box: the pattern stays 4 and no chooser opens.
    model.Step(H::kMainPattern, 1);
    model.Choose(H::kMainPattern, openers);
    EXPECT_EQ(CurrentStyle.harmonyMainPattern, 4);
    EXPECT_TRUE(openers.patterns.empty());
    // From off, both directions lead to voice 0, and the pattern kept underneath shows again.
    for (int step : {1, -1}) {
        CurrentStyle.partVoice[kPartHarmonyMain] = kVoiceOff;
        model.Step(H::kMainVoice, step);
        EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], 0) << step;
        EXPECT_EQ(model.ValueText(H::kMainPattern), "Pops");
    }
    // Stepping right from "Custom", the last row, wraps to the first.
    CurrentStyle.harmonyMainPattern = 47;
    // Rows are not in the order of their codes: after 47 comes the first row, which has code 9.
    model.Step(H::kMainPattern, 1);
    EXPECT_EQ(CurrentStyle.harmonyMainPattern, 9);
    EXPECT_EQ(model.ValueText(H::kMainPattern), "Sporadic Arpegio");
}

TEST_F(DefinitionPagesTest, TheObligatoFollowsItsVoiceAndItsKindOpensItsMelodyPage) {
    H model;
    Open(model);
    EXPECT_EQ(model.ValueText(H::kObligatoKind), "Same as Melody");
    // "None" darkens both obligato boxes; an extra voice becomes voice 0 at once, but for
    // Harmony(Main) only when the page opens again.
    openers.instrumentAnswers = {kVoiceOff, 130, 130};
    model.Choose(H::kObligatoVoice, openers);
    EXPECT_EQ(model.ValueText(H::kObligatoVoice), "---");
    EXPECT_EQ(model.ValueText(H::kObligatoKind), "---");
    model.Choose(H::kObligatoKind, openers);
    EXPECT_TRUE(openers.patterns.empty());
    model.Choose(H::kObligatoVoice, openers);
    EXPECT_EQ(CurrentStyle.partVoice[kPartObligato], 0);
    model.Choose(H::kMainVoice, openers);
    EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], 130);
    // The 130 was kept until now; the step of 0 finds it outside the list and makes it 0.
    Open(model);
    EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], 0);

    // Custom opens the Melody Structure page of part 4; a kind outside the list reads as the first.
    openers.onPattern = [](int kind) {
        if (kind == kPartObligato)
            CurrentStyle.obligatoKind = 7;
    };
    // The chooser sets kind 7, which is Custom, and only then does the model open the page. The
    // part travels with it, so the page knows whose melody to edit.
    model.Choose(H::kObligatoKind, openers);
    EXPECT_EQ(openers.patterns, std::vector<int>{kPartObligato});
    ASSERT_EQ(openers.pages.size(), 1u);
    EXPECT_EQ(openers.pages[0], std::pair(StylePage::MelodyStructure, kPartObligato));
    EXPECT_EQ(model.ValueText(H::kObligatoKind), "Custom");
    // Kind 3 is not in the obligato's list, so opening turns it into 6, the first row.
    CurrentStyle.obligatoKind = 3;
    Open(model);
    EXPECT_EQ(CurrentStyle.obligatoKind, 6);
}

TEST_F(DefinitionPagesTest, OnlyTheCustomHarmonyPatternOpensTheGridOfItsPart) {
    H model;
    Open(model);
    const struct {
        int box;
        int kind;
        int32_t chosen;
        std::vector<int> grids;
    } cases[] = {
        {H::kSubPattern, kPartHarmonySub, 47, {kGridModeHarmonySub}},
        {H::kMainPattern, kPartHarmonyMain, 47, {kGridModeHarmonyMain}},
        {H::kMainPattern, kPartHarmonyMain, 12, {}},
        // A code the table has not comes back as its first row.
        {H::kSubPattern, kPartHarmonySub, 99, {}},
    };
    // The hook holds c by reference. That works because it runs inside Choose, in the same turn of
    // the loop. The grids are emptied first so that each case sees only its own.
    for (const auto& c : cases) {
        openers.grids.clear();
        openers.onPattern = [&](int kind) {
            EXPECT_EQ(kind, c.kind);
            (kind == kPartHarmonyMain ? CurrentStyle.harmonyMainPattern : CurrentStyle.harmonySubPattern) =
                c.chosen;
        };
        model.Choose(c.box, openers);
        EXPECT_EQ(openers.grids, c.grids) << c.chosen;
    }
    // The last case chose 99 for Harmony(Sub); code 9 is the first row, as in the wrap from
    // Custom.
    EXPECT_EQ(CurrentStyle.harmonySubPattern, 9);
}

TEST_F(DefinitionPagesTest, TheDrumSetStepsThroughNoneAndTheRhythmFollows) {
    R model;
    // Set 4 is the last in the list, so one step right reaches None and a second wraps to set 1.
    CurrentStyle.partVoice[kPartDrumsMain] = 4;
    Open(model);
    EXPECT_EQ(model.ValueText(R::kDrumSet), "Techno Set");
    EXPECT_EQ(model.ValueText(R::kRhythmPattern), "8BEAT");
    model.Step(R::kDrumSet, 1);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsMain], kVoiceOff);
    EXPECT_EQ(model.ValueText(R::kDrumSet), "None");
    EXPECT_EQ(model.ValueText(R::kRhythmPattern), "---");
    // The rhythm is dark while there is no drum set, so this step is ignored and pattern 1 is
    // still there when a set returns.
    model.Step(R::kRhythmPattern, 1);
    EXPECT_EQ(CurrentStyle.rhythmPattern, 1);
    model.Step(R::kDrumSet, 1);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsMain], 1);
    EXPECT_EQ(model.ValueText(R::kDrumSet), "Acoustic Set");
    EXPECT_EQ(model.ValueText(R::kRhythmPattern), "8BEAT");
    // "None" from the Instrument dialog reads "---".
    openers.instrumentAnswers = {kVoiceOff};
    // The same kVoiceOff as before, but it reads "---" when chosen in the dialog and "None" when
    // reached by stepping.
    model.Choose(R::kDrumSet, openers);
    EXPECT_EQ(model.ValueText(R::kDrumSet), "---");
    EXPECT_EQ(openers.instruments.back().family, InstrumentFamily::DrumSets);
}

TEST_F(DefinitionPagesTest, OpeningTheRhythmPageBringsItsValuesIntoTheirLists) {
    // Each value here is outside its list, and opening the page must replace all six, with 0, 1,
    // 113, 2, 1 and 0 in the order checked below.
    CurrentStyle.partVoice[kPartBass] = 125;
    CurrentStyle.partVoice[kPartDrumsMain] = 9;
    CurrentStyle.partVoice[kPartDrumsSub] = 120;
    CurrentStyle.bassKind = 40;
    CurrentStyle.rhythmPattern = 0;
    CurrentStyle.subDrumKind = 5;
    R model;
    Open(model);
    EXPECT_EQ(CurrentStyle.partVoice[kPartBass], 0);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsMain], 1);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsSub], 113);
    EXPECT_EQ(model.ValueText(R::kSubVoice), "Agogo");
    EXPECT_EQ(CurrentStyle.bassKind, 2);
    EXPECT_EQ(CurrentStyle.rhythmPattern, 1);
    EXPECT_EQ(CurrentStyle.subDrumKind, 0);
    // Without voices the page opens showing "---" and keeps them off.
    for (int part : {kPartBass, kPartDrumsMain, kPartDrumsSub})
        CurrentStyle.partVoice[part] = kVoiceOff;
    // Off counts as a valid value: opening must not turn it into the first voice of the list.
    R silent;
    Open(silent);
    for (int box :
         {R::kBassVoice, R::kBassPattern, R::kDrumSet, R::kRhythmPattern, R::kSubVoice, R::kSubKind})
        EXPECT_EQ(silent.ValueText(box), "---") << box;
    // A step left from off takes the last percussion, 47, and a step right the first, 113. Harmony
    // voices differ: they go to 0 both ways.
    silent.Step(R::kSubVoice, -1);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsSub], 47);
    EXPECT_EQ(silent.ValueText(R::kSubVoice), "Timpany");
    EXPECT_EQ(silent.ValueText(R::kSubKind), "Same as Melody Algo.");
}

TEST_F(DefinitionPagesTest, CreateDrawsAllThreeDrumTablesBeforeItsDialogAndCustomOpensTheGrid) {
    R model;
    Open(model);
    // Emptied first, so that sounding cells seen later can only come from the draw.
    ResetUserDrumPatterns();
    std::vector<int32_t> seen;
    // Copies the tables at the moment the Create dialog opens, which proves that they were drawn
    // before it and not by it.
    openers.onCreateDrums = [&] {
        for (const DrumCellTable& table : UserDrumPattern)
            seen.insert(seen.end(), table.begin(), table.end());
    };
    // The hook below holds this by reference, so a new value here changes the answer of the next
    // chooser.
    int32_t chosen = 27;
    openers.onPattern = [&](int kind) {
        if (kind == kPartDrumsMain)
            CurrentStyle.rhythmPattern = chosen;
        if (kind == kPartBass)
            CurrentStyle.bassKind = chosen;
    };
    // A fixed seed makes the draw the same on each run; it must come right before the call that
    // draws.
    SeedRandom(5);
    model.Choose(R::kRhythmPattern, openers);
    // Three tables of 32 cells each.
    ASSERT_EQ(seen.size(), 96u);
    EXPECT_EQ(openers.drumCreations, 1);
    EXPECT_TRUE(openers.grids.empty());
    int rests = 0;
    for (int32_t cell : seen) {
        EXPECT_GE(cell, 1);
        EXPECT_LE(cell, 50);
        // Adds 1 for each cell equal to 6, the rest. One table left as it was reset would give 32
        // of them and break the limit of 20 below.
        rests += cell == 6;
    }
    EXPECT_LT(rests, 20);
    // Custom has its own code in each list, 28 for the rhythm and 20 for the bass, and opens the
    // grid of that part.
    for (const auto& [box, code, grid] : {std::tuple{R::kRhythmPattern, 28, kGridModeDrums},
                                          std::tuple{R::kBassPattern, 20, kGridModeBass}}) {
        chosen = code;
        openers.grids.clear();
        model.Choose(box, openers);
        EXPECT_EQ(openers.grids, std::vector<int>{grid}) << code;
    }
    // An ordinary rhythm creates nothing, so the count of creations stays at the one from code 27.
    chosen = 1;
    model.Choose(R::kRhythmPattern, openers);
    EXPECT_EQ(openers.drumCreations, 1);
    EXPECT_EQ(openers.patterns,
              (std::vector<int>{kPartDrumsMain, kPartDrumsMain, kPartBass, kPartDrumsMain}));
}

TEST_F(DefinitionPagesTest, TheDrumsSubKindFollowsItsPercussion) {
    R model;
    // 120 is not in the percussion list, so opening the page makes it 113.
    CurrentStyle.partVoice[kPartDrumsSub] = 120;
    Open(model);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsSub], 113);
    openers.instrumentAnswers = {kVoiceOff};
    model.Choose(R::kSubVoice, openers);
    EXPECT_EQ(model.ValueText(R::kSubKind), "---");
    model.Choose(R::kSubKind, openers);
    EXPECT_TRUE(openers.patterns.empty());
    // The step right from off brings back 113, and with it the kind box lights up and can be
    // stepped.
    model.Step(R::kSubVoice, 1);
    EXPECT_EQ(CurrentStyle.partVoice[kPartDrumsSub], 113);
    model.Step(R::kSubKind, 1);
    EXPECT_EQ(model.ValueText(R::kSubKind), "Bonodori");
}

TEST_F(DefinitionPagesTest, ThePagesShowTheirBoxesAndStepUnderTheMouse) {
    HarmonyDefinitionPage harmony(openers);
    ASSERT_TRUE(test::ShowAndWait(harmony));
    EXPECT_EQ(harmony.windowTitle(), "Harmony Definition");
    EXPECT_EQ(harmony.ButtonCount(), 22);
    // Changed after the page is shown, so the click works on the current style and not on values
    // read at opening. A step from off gives 0.
    CurrentStyle.partVoice[kPartHarmonySub] = kVoiceOff;
    // The right arrow of the Harmony(Sub) voice, inside its box.
    test::ClickAt(harmony, {390, 350});
    EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonySub], 0);
    // The Harmony(Main) pattern box opens its chooser.
    test::ClickAt(harmony, {500, 200});
    EXPECT_EQ(openers.patterns, std::vector<int>{kPartHarmonyMain});
    // A row title does nothing.
    test::ClickAt(harmony, {100, 100});
    // Still the one chooser from the click before, so the title opened none.
    EXPECT_EQ(openers.patterns.size(), 1u);
    test::ClickAt(harmony, {540, 410});
    EXPECT_EQ(harmony.result(), QDialog::Accepted);

    RhythmDefinitionPage rhythm(openers);
    ASSERT_TRUE(test::ShowAndWait(rhythm));
    EXPECT_EQ(rhythm.windowTitle(), "Rhythm Definition");
    // This click lands on the bass voice and the next on the Drums(Sub) voice, told apart by the
    // family of instruments asked for.
    test::ClickAt(rhythm, {300, 100});
    ASSERT_FALSE(openers.instruments.empty());
    EXPECT_EQ(openers.instruments.back().family, InstrumentFamily::Instruments);
    test::ClickAt(rhythm, {300, 320});
    EXPECT_EQ(openers.instruments.back().family, InstrumentFamily::Percussion);
    test::ClickAt(rhythm, {540, 410});
    EXPECT_EQ(rhythm.result(), QDialog::Accepted);
}

TEST_F(DefinitionPagesTest, ListenPlaysOneBarOfItsTableAndCreateKeepsWhatItDrew) {
    CurrentStyle.rhythmPattern = 27;
    // In microseconds for a quarter note, so 100 beats a minute; the preview has to carry the same
    // value.
    CurrentStyle.tempo = 600000;
    ResetUserDrumPatterns();
    // Only the middle table gets sounds. The first stays at rests and must give a silent preview.
    UserDrumPattern[1].fill(2); // bass drum
    // Builds the preview of one table, checks its tempo and returns only the notes that sound,
    // leaving out rows with note or value 0.
    auto sounding = [](int table) {
        std::vector<test::TrackRow> notes;
        const std::shared_ptr<MidiF0Data> song = BuildDrumTablePreview(table);
        EXPECT_TRUE(song);
        int tempo = 0;
        EXPECT_EQ(song->track->GetTempo(tempo), 1);
        EXPECT_EQ(tempo, 600000);
        for (const test::TrackRow& row : test::TrackRows(*song->track))
            if (row.type == kEventNote && row.note > 0 && row.value > 0)
                notes.push_back(row);
        return notes;
    };
    const std::vector<test::TrackRow> second = sounding(1);
    ASSERT_FALSE(second.empty());
    for (const test::TrackRow& note : second) {
        EXPECT_EQ(note.channel, kPartDrumsMain);
        // One bar is four beats of 96 ticks, so the last tick allowed is 383.
        EXPECT_LT(note.tick, 384);
    }
    EXPECT_TRUE(sounding(0).empty());
    // Tables are numbered 0 to 2; for any number past them there is no preview to play.
    EXPECT_FALSE(BuildDrumTablePreview(3));

    // Create 1, then Esc: the new table stays.
    CreateDrumDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Create Drum");
    // Seeded just before the click, so that the button draws the same table on each run.
    SeedRandom(9);
    QTest::mouseClick(dialog.findChild<QPushButton*>("1722"), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Fewer rests than cells means that the first table was drawn anew and that closing with Esc
    // did not put it back. The next check shows that the button left the second table alone.
    EXPECT_NE(std::count(UserDrumPattern[0].begin(), UserDrumPattern[0].end(), 6), kUserDrumCells);
    EXPECT_EQ(UserDrumPattern[1][0], 2);
}

} // namespace
} // namespace zep
