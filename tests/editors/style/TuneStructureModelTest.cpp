/*
 * Tests the model behind the tune structure page without any window. Step and its kin change a
 * field of the shared CurrentStyle, clamping or wrapping as the box requires, and ValueText then
 * reads the text back from the same style. Choose asks the fixture's openers for a list or a
 * dialog, which answer from queued replies or callbacks and record what was requested. The replies
 * must therefore be queued before Choose is called.
 */
#include "compose/chords/ChordInputProgression.h"
#include "editors/style/TempoSteps.h"
#include "editors/style/TuneOptionLists.h"
#include "editors/style/TuneStructureModel.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using M = TuneStructureModel;

class TuneStructureModelTest : public test::StyleEditorFixture {
protected:
    TuneStructureModelTest() { ResetStyleData(CurrentStyle); }
    M model;
};

TEST_F(TuneStructureModelTest, TempoStepsClampToItsRangeAndStoreWholeMilliseconds) {
    // Storing drops everything below a millisecond: 129 bpm stepped up is 130, and 60,000,000 /
    // 130 = 461,538 becomes 461000. A repair comes before the step, so -3000 first turns into
    // 750000 (80 bpm) and then moves to 81 bpm, stored as 740000. A tempo that is merely too slow
    // is clamped to 2000000 without a message, which is why only three codes are expected below.
    const struct {
        int32_t tempo;
        int step;
        int32_t stored;
        const char* text;
    } cases[] = {
        {TempoOfBpm(240), +1, 250000, "240 bpm"},
        {TempoOfBpm(30), -1, 2000000, "30 bpm"},
        {500000, 0, 500000, "120 bpm"},
        {TempoOfBpm(129), +1, 461000, "130 bpm"},
        {750000, 0, 750000, "80 bpm"},
        // Tempos whose milliseconds are not above zero are repaired before anything divides.
        {0, 0, 750000, "80 bpm"},
        {500, 0, 750000, "80 bpm"},
        {-3000, +1, 740000, "81 bpm"},
        // Slower than 30 bpm.
        {100000000, 0, 2000000, "30 bpm"},
    };
    for (const auto& c : cases) {
        CurrentStyle.tempo = c.tempo;
        model.StepTempo(c.step);
        EXPECT_EQ(CurrentStyle.tempo, c.stored) << c.tempo;
        EXPECT_EQ(model.ValueText(M::kTempo), c.text) << c.tempo;
    }
    // Three of the tempos above were repaired, each with "undefined error!".
    EXPECT_EQ(Codes(), (std::vector<int>{0, 0, 0}));
}

TEST_F(TuneStructureModelTest, BarsClampAndListsWrap) {
    const struct {
        M::Box box;
        // A pointer to member lets each row name the style field that its box changes, so one loop
        // serves them all.
        int32_t StyleData::*field;
        int32_t from;
        int step;
        int32_t to;
        const char* text;
    } cases[] = {
        {M::kBars, &StyleData::tuneBars, 96, +1, 96, "96 bars"},
        {M::kBars, &StyleData::tuneBars, 16, -1, 16, "16 bars"},
        {M::kBars, &StyleData::tuneBars, 200, 0, 96, "96 bars"},
        {M::kKey, &StyleData::keyMode, 1, +1, 2, "A Minor"},
        {M::kKey, &StyleData::keyMode, 2, -1, 1, "C Major"},
        {M::kScale, &StyleData::scaleCode, 11, +1, 1, "Diatonic"},
        {M::kScale, &StyleData::scaleCode, 1, -1, 11, "Custom"},
        {M::kChordStyle, &StyleData::chordStyle, 6, +1, 4, "Very Simple"},
        // Codes of no entry become the first entry on a step of 0.
        {M::kKey, &StyleData::keyMode, 7, 0, 2, "A Minor"},
        {M::kScale, &StyleData::scaleCode, 0, 0, 1, "Diatonic"},
        {M::kChordStyle, &StyleData::chordStyle, 8, 0, 4, "Very Simple"},
        {M::kTimeSign, &StyleData::meter, 5, 0, 1, "3/4"},
        {M::kBasicBeat, &StyleData::tripletFeel, 2, 0, 3, "All"},
    };
    for (const auto& c : cases) {
        // Meter and beat limit each other, so both go back to a pair that works before the row's
        // own value is written. The order matters: some rows set one of these two fields
        // themselves, and a later reset would wipe out their starting value.
        CurrentStyle.meter = kMeter44;
        CurrentStyle.tripletFeel = kBeatProhibit;
        CurrentStyle.*c.field = c.from;
        model.Step(c.box, c.step);
        EXPECT_EQ(CurrentStyle.*c.field, c.to) << c.box << " from " << c.from;
        EXPECT_EQ(model.ValueText(c.box), c.text) << c.box << " from " << c.from;
    }
}

TEST_F(TuneStructureModelTest, SevenEighthsNeverMeetsTriplets) {
    // With triplets the meter steps past 7/8 both ways.
    CurrentStyle.tripletFeel = 3;
    CurrentStyle.meter = kMeter44;
    model.StepTimeSign(+1);
    EXPECT_EQ(model.ValueText(M::kTimeSign), "3/4");
    CurrentStyle.meter = 1;
    model.StepTimeSign(-1);
    EXPECT_EQ(model.ValueText(M::kTimeSign), "4/4");
    // In 7/8 the beat steps only to "Prohibit".
    CurrentStyle.meter = kMeter78;
    for (int step : {+1, -1, +1, +1}) {
        model.StepBasicBeat(step);
        EXPECT_EQ(CurrentStyle.tripletFeel, kBeatProhibit);
    }
    // A stored 7/8 with "All" or "Some" opens with "Prohibit" rather than hanging.
    for (int32_t beat : {3, 1}) {
        CurrentStyle.meter = kMeter78;
        CurrentStyle.tripletFeel = beat;
        // A fresh model takes steps of 0, which move nothing but replace values that are not
        // allowed. The beat changes to suit the meter, not the other way round.
        M opened;
        opened.Step(M::kTimeSign, 0);
        opened.Step(M::kBasicBeat, 0);
        EXPECT_EQ(CurrentStyle.meter, kMeter78);
        EXPECT_EQ(CurrentStyle.tripletFeel, kBeatProhibit);
        EXPECT_EQ(opened.ValueText(M::kBasicBeat), "Prohibit");
    }
}

TEST_F(TuneStructureModelTest, ChoosersOfferWhatTheMeterAndBeatAllow) {
    CurrentStyle.meter = kMeter78;
    CurrentStyle.tripletFeel = kBeatProhibit;
    model.Choose(M::kBasicBeat, openers);
    CurrentStyle.meter = kMeter44;
    CurrentStyle.tripletFeel = 3;
    // Position 2 would be the third entry, but with triplets 7/8 is left out and just two are
    // offered, so the answer points past the end.
    openers.listAnswers.push_back({2, -1});
    model.Choose(M::kTimeSign, openers);
    ASSERT_EQ(openers.listTitles, (std::vector<std::string>{"Basic beat", "Time Sign"}));
    // Only "3/4" and "4/4" with triplets: position 2 is no entry and the meter stays.
    EXPECT_EQ(CurrentStyle.meter, kMeter44);

    // The list position is not the scale code: position 19 is the custom scale. Picking it also
    // opens the dialog for editing that scale straight away.
    openers.listAnswers.push_back({19, -1});
    model.Choose(M::kScale, openers);
    EXPECT_EQ(CurrentStyle.scaleCode, kCustomScale);
    EXPECT_EQ(openers.styleDialogs, std::vector<StyleDialog>{StyleDialog::ScaleCustomize});

    // The second number is the state of the check box beside the list, and it ends up in
    // enableTranspose.
    openers.checkedAnswers.push_back({2, 1});
    model.Choose(M::kKey, openers);
    EXPECT_EQ(CurrentStyle.keyMode, 2);
    EXPECT_EQ(CurrentStyle.enableTranspose, 1);
    EXPECT_STREQ(openers.checkedRequests.at(0).checkText, "Enable Transpose");
}

TEST_F(TuneStructureModelTest, TheChordProgressionGoesOnByItsMethod) {
    // Only the custom method recomputes the bars, from 64 beats: 64 / 4 = 16 in 4/4, and 64 / 3 =
    // 21 in 3/4 with the remainder dropped. In 7/8 it stops with message 1069 before the chord
    // input opens and keeps the 40 bars. The knowledge base method opens its own dialog and also
    // keeps them, and method 1 ends after the first dialog.
    const struct {
        int32_t method;
        int32_t meter;
        std::vector<StyleDialog> dialogs;
        int32_t bars;
        std::vector<int> codes;
    } cases[] = {
        {kMethodCustom, kMeter44, {StyleDialog::ChordProgression, StyleDialog::StyleChords}, 16, {}},
        {kMethodCustom, 1, {StyleDialog::ChordProgression, StyleDialog::StyleChords}, 21, {}},
        {kMethodCustom, kMeter78, {StyleDialog::ChordProgression}, 40, {1069}},
        {kMethodKnowledgeBase, kMeter44, {StyleDialog::ChordProgression, StyleDialog::KnowledgeBase}, 40, {}},
        {1, kMeter44, {StyleDialog::ChordProgression}, 40, {}},
    };
    for (const auto& c : cases) {
        openers.styleDialogs.clear();
        platform.messages.Clear();
        CurrentStyle.tuneBars = 40;
        CurrentStyle.meter = c.meter;
        // Cleared so that the 64 seen while the chord input is open must have been set by this
        // Choose, before it opened that dialog.
        TotalBeats = 0;
        // Plays the user's part: the method is set while the first dialog is open, and Choose
        // picks the next dialog from it afterwards.
        openers.onStyleDialog = [&](StyleDialog dialog) {
            if (dialog == StyleDialog::ChordProgression)
                CurrentStyle.progressionMethod = c.method;
            if (dialog == StyleDialog::StyleChords) {
                EXPECT_EQ(TotalBeats, 64);
            }
        };
        model.Choose(M::kChordStyle, openers);
        EXPECT_EQ(openers.styleDialogs, c.dialogs) << c.method << "/" << c.meter;
        EXPECT_EQ(CurrentStyle.tuneBars, c.bars) << c.method << "/" << c.meter;
        EXPECT_EQ(model.ValueText(M::kBars), std::to_string(c.bars) + " bars");
        EXPECT_EQ(Codes(), c.codes);
    }
}

} // namespace
} // namespace zep
