/*
 * Checks how the melody structure model normalises, steps, describes and chooses the settings of a
 * melody part, and how its page passes clicks on to it. The model works directly on the global
 * CurrentStyle, so the tests write values there, call the model and read the same fields back.
 * Choosers are reached through openers, which hands out answers queued beforehand and records what
 * was asked. Stored codes and list positions are different numbers, and several tests turn on that
 * difference.
 */
#include "editors/style/MelodyStructureModel.h"
#include "editors/common/MelodyAlgorithmChoice.h"
#include "editors/common/MelodyOptionLists.h"
#include "editors/style/MelodyStructurePage.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using Box = MelodyStructureModel::Box;

class MelodyStructureModelTest : public test::StyleEditorFixture {
protected:
    MelodyStructureModelTest() {
        ResetStyleData(CurrentStyle);
        FinishStyleData(CurrentStyle);
    }
    // Returns a reference into the global style, so a write through it is what the model sees
    // next, and a reference held across a step shows the new value.
    static PartParams& Params(int part = kPartMelody) { return CurrentStyle.partParams[part]; }
    // A step of 0 moves nothing but still brings a value that is not in its list back into it. The
    // order comes from the model and matters for the range, where Lowest is settled before
    // Highest.
    static void Open(MelodyStructureModel& model) {
        for (int box : model.OpeningOrder())
            model.Step(box, 0);
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            codes.push_back(box.code);
        return codes;
    }
};

// Each row gives eleven stored values and then the eleven expected after opening, in the same
// order. The second row shows that the first entry of a list need not be code 0: algorithm 0
// becomes 1 and note length 0 becomes 5. In the row with 110 and 20, Lowest cannot stay above
// Highest and ends at 25, the bottom of the range, and Highest is then raised from 20 to 25.
TEST_F(MelodyStructureModelTest, OpeningBringsEveryStoredValueIntoItsList) {
    const struct {
        int32_t voice;
        int32_t dissonance, restRate, voicing, algorithm, effect, noteLength, syncopation, tension;
        int32_t lowest, highest;
        // After opening:
        int32_t wantVoice, wantDissonance, wantRestRate, wantVoicing, wantAlgorithm, wantEffect,
            wantNoteLength, wantSyncopation, wantTension, wantLowest, wantHighest;
    } cases[] = {
        // Values in their lists stay.
        {40, 4, 3, 1, 6, 7, 2, 1, 2, 50, 80, 40, 4, 3, 1, 6, 7, 2, 1, 2, 50, 80},
        // No voice, extra voices and codes outside the lists: the first entry, the rest rate the last.
        {256, 5, 0, 9, 0, 5, 0, 3, 7, 50, 80, 0, 0, 8, 0, 1, 0, 5, 0, 0, 50, 80},
        {128, 0, 99, 0, 1, 0, 5, 0, 0, 50, 80, 0, 0, 8, 0, 1, 0, 5, 0, 0, 50, 80},
        {151, 0, 1, 0, 1, 0, 5, 0, 0, 50, 80, 0, 0, 1, 0, 1, 0, 5, 0, 0, 50, 80},
        // Lowest and Highest equal stay; out of range they are clamped, the lowest first.
        {0, 0, 1, 0, 1, 0, 5, 0, 0, 60, 60, 0, 0, 1, 0, 1, 0, 5, 0, 0, 60, 60},
        {0, 0, 1, 0, 1, 0, 5, 0, 0, 110, 20, 0, 0, 1, 0, 1, 0, 5, 0, 0, 25, 25},
        {0, 0, 1, 0, 1, 0, 5, 0, 0, 10, 200, 0, 0, 1, 0, 1, 0, 5, 0, 0, 25, 127},
    };
    for (const auto& c : cases) {
        CurrentStyle.partVoice[kPartMelody] = c.voice;
        PartParams& p = Params();
        // The braces fill PartParams by position, so Highest stands before Lowest here, unlike in
        // the table above. A field added or moved in PartParams would shift these values. The 13,
        // 7, 5 and 1 are the ornament, repeat, algorithm repeat and strength that are checked
        // below.
        p = {c.dissonance, c.noteLength, c.syncopation, c.restRate, 13, c.effect, c.voicing, c.highest,
             c.lowest,     c.algorithm,  c.tension,     7,          5,  1,        0};
        MelodyStructureModel model(kPartMelody);
        Open(model);
        EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], c.wantVoice) << c.voice;
        EXPECT_EQ(p.dissonance, c.wantDissonance) << c.voice;
        EXPECT_EQ(p.restRate, c.wantRestRate) << c.voice;
        EXPECT_EQ(p.voicing, c.wantVoicing) << c.voice;
        EXPECT_EQ(p.algorithm, c.wantAlgorithm) << c.voice;
        EXPECT_EQ(p.effect, c.wantEffect) << c.voice;
        EXPECT_EQ(p.noteLengthMode, c.wantNoteLength) << c.voice;
        EXPECT_EQ(p.syncopation, c.wantSyncopation) << c.voice;
        EXPECT_EQ(p.tension, c.wantTension) << c.voice;
        EXPECT_EQ(p.lowestNote, c.wantLowest) << c.voice;
        EXPECT_EQ(p.highestNote, c.wantHighest) << c.voice;
        // What opening does not step is kept: the ornament, the repeats, the strength.
        EXPECT_EQ(p.ornament, 13);
        EXPECT_EQ(p.repeat, 7);
        EXPECT_EQ(p.algorithmRepeat, 5);
        EXPECT_EQ(p.algorithmStrength, 1);
    }
    // Values are corrected silently: opening a style with codes outside the lists shows no
    // message.
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(MelodyStructureModelTest, ArrowsWrapThroughTheListsButClampTheRestRateAndTheRange) {
    MelodyStructureModel model(kPartMelody);
    // Steps follow the order of the list, not the size of the code. In the rhythm list 5 is the
    // first entry, so one step back from it wraps to the last, 9, and in the tension list the
    // entry after 2 is 1. The member pointer lets one loop cover fields of the same type.
    const struct {
        Box box;
        int32_t PartParams::*word;
        int32_t from;
        int step;
        int32_t to;
    } steps[] = {
        {Box::kDisonant, &PartParams::dissonance, 10, 1, 0}, // Prohibit wraps to Many
        {Box::kDisonant, &PartParams::dissonance, 0, -1, 10},
        {Box::kRestRate, &PartParams::restRate, 8, 1, 8}, // most stays
        {Box::kRestRate, &PartParams::restRate, 1, -1, 1},
        {Box::kTension, &PartParams::tension, 2, 1, 1}, // Jazz, then Blue Note
        {Box::kAlgorithm, &PartParams::algorithm, 7, 1, 1},
        {Box::kEffect, &PartParams::effect, 16, 1, 0},
        {Box::kRhythm, &PartParams::noteLengthMode, 5, -1, 9},
        {Box::kVoicing, &PartParams::voicing, 2, 1, 0},
    };
    for (const auto& s : steps) {
        // The start value is written straight into the style, so each row is independent of the
        // one before it.
        Params().*s.word = s.from;
        model.Step(s.box, s.step);
        EXPECT_EQ(Params().*s.word, s.to) << s.box << " from " << s.from;
    }

    // Lowest stepped up against Highest, and Highest down against Lowest, stay where they are.
    Params().lowestNote = Params().highestNote = 72;
    model.Step(Box::kLowest, 1);
    model.Step(Box::kHighest, -1);
    EXPECT_EQ(Params().lowestNote, 72);
    EXPECT_EQ(Params().highestNote, 72);
    // Moving away from the other end of the range is still free: only a step that would cross it
    // is held.
    model.Step(Box::kLowest, -1);
    EXPECT_EQ(Params().lowestNote, 71);
    EXPECT_EQ(model.ValueText(Box::kLowest), "71");

    CurrentStyle.partVoice[kPartMelody] = 0;
    // The instrument wraps like the lists: one step back from 0 gives 119.
    model.Step(Box::kInstrument, -1);
    EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 119);
}

// The text of a box joins the names of its settings with slashes, for example ornament 9 and
// effect 3 as "Long Pipe Effect/Blues". The spelling "Syncopetion" is part of the expected text.
TEST_F(MelodyStructureModelTest, ValueTextsJoinTheNamesOfABox) {
    PartParams& p = Params();
    p.algorithm = 6;
    p.algorithmRepeat = 1;
    p.ornament = 9;
    p.effect = 3;
    p.noteLengthMode = 8;
    p.syncopation = 7; // not 0 or 1: made 0 by the refresh
    p.repeat = 9;      // not in its list: shown as the strongest, and kept
    CurrentStyle.partVoice[kPartObligato] = 256;
    MelodyStructureModel melody(kPartMelody);
    // The refresh corrects only what it steps: the stored syncopation goes from 7 to 0, while the
    // repeat stays 9 in the style and is merely shown as "Repeat Middle".
    melody.Step(Box::kRhythm, 0);
    EXPECT_EQ(melody.ValueText(Box::kAlgorithm), "Melody Table/Repeat Weak");
    EXPECT_EQ(melody.ValueText(Box::kEffect), "Long Pipe Effect/Blues");
    EXPECT_EQ(melody.ValueText(Box::kRhythm), "Mixed/Syncopetion Off/Repeat Middle");
    EXPECT_EQ(p.syncopation, 0);
    EXPECT_EQ(p.repeat, 9);
    // This model is asked for its text without being opened first. Opening would have replaced
    // voice 256 by 0, and "---" would not be seen.
    EXPECT_EQ(MelodyStructureModel(kPartObligato).ValueText(Box::kInstrument), "---");
}

TEST_F(MelodyStructureModelTest, ChoosersStoreTheirCodesAndNothingChosenKeepsTheValue) {
    MelodyStructureModel model(kPartMelody);
    PartParams& p = Params();
    p.repeat = 0;
    // Answers must be queued before Choose is called, because it asks for them at once. There is
    // one number for each list of the chooser, from left to right.
    openers.labelledAnswers.push_back({4, 1, 2}); // Mechanical, Syncopetion On, Repeat Middle
    model.Choose(Box::kRhythm, openers);
    EXPECT_EQ(p.noteLengthMode, 4);
    EXPECT_EQ(p.syncopation, 1);
    EXPECT_EQ(p.repeat, 2);
    ASSERT_EQ(openers.labelledRequests.size(), 1u);
    EXPECT_STREQ(openers.labelledRequests[0].caption, "Rhythm");
    EXPECT_STREQ(openers.labelledRequests[0].labels[1], "Syncopetion");

    // A -1 means that nothing was chosen in that list, and the stored value stays.
    openers.labelledAnswers.push_back({-1, -1, -1});
    model.Choose(Box::kRhythm, openers);
    EXPECT_EQ(p.noteLengthMode, 4);
    EXPECT_EQ(p.repeat, 2);

    // The answer is position 3 in the list, but what is stored is the code of that entry, 10.
    openers.listAnswers.push_back({3, -1}); // Prohibit
    model.Choose(Box::kDisonant, openers);
    EXPECT_EQ(p.dissonance, 10);
    openers.listAnswers.push_back({-1, -1});
    model.Choose(Box::kRestRate, openers);
    EXPECT_EQ(p.restRate, RestRateOptions.Chosen(p.restRate, -1));
    EXPECT_EQ(openers.listTitles, (std::vector<std::string>{"Disonant", "Rest note rate"}));

    // Voicing with the octave box: checked is an octave shift of 1, unchecked 0.
    CurrentStyle.partOctave[kPartMelody] = -1;
    // The style holds an octave shift of -1 here, and the chooser is opened with the box
    // unchecked, since the request records 0. Checking it replaces the -1 by 1.
    openers.checkedAnswers.push_back({2, 1});
    model.Choose(Box::kVoicing, openers);
    EXPECT_EQ(p.voicing, 2);
    EXPECT_EQ(CurrentStyle.partOctave[kPartMelody], 1);
    EXPECT_EQ(openers.checkedRequests.back().current.checked, 0);
    openers.checkedAnswers.push_back({2, 0});
    model.Choose(Box::kVoicing, openers);
    // Unchecking stores 0 and does not bring back the earlier -1.
    EXPECT_EQ(CurrentStyle.partOctave[kPartMelody], 0);

    // "None" is no voice for a melody: refused with its message.
    CurrentStyle.partVoice[kPartMelody] = 40;
    // The two answers are used up by the two calls in turn: 256 is refused with message 1040 and
    // voice 40 stays, then 73 is stored.
    openers.instrumentAnswers = {256, 73};
    model.Choose(Box::kInstrument, openers);
    EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 40);
    model.Choose(Box::kInstrument, openers);
    EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 73);
    EXPECT_EQ(Codes(), std::vector<int>{1040});

    // Highest has no list of its own: choosing it opens the note range for the whole part, and the
    // record holds that part.
    model.Choose(Box::kHighest, openers);
    EXPECT_EQ(openers.noteRanges, std::vector<int>{kPartMelody});
}

// Ornaments at positions 6, 7 and 8 show message 2000 at any length used here, and a tune of more
// than 30 bars is cut to 30 with a second message. 31 bars become 30, while 30 stay and bring no
// second message. That second code is 1083 for position 7 and 2003 for the other two.
TEST_F(MelodyStructureModelTest, HeavyOrnamentsCutALongTune) {
    const struct {
        int ornamentPosition;
        int32_t bars;
        std::vector<int> codes;
        int32_t barsAfter;
    } cases[] = {
        {7, 40, {2000, 1083}, 30},                            // Long Pipe Effect
        {7, 24, {2000}, 24},       {6, 40, {2000, 2003}, 30}, // Silen Effect
        {8, 31, {2000, 2003}, 30},                            // Formant
        {8, 30, {2000}, 30},       {5, 40, {}, 40},           // Vibrato
    };
    MelodyStructureModel model(kPartMelody);
    for (const auto& c : cases) {
        // The model and the recorded messages outlive a case, so the codes of the last one have to
        // be cleared before the next is compared.
        platform.messages.Clear();
        CurrentStyle.tuneBars = c.bars;
        // The first number is the ornament's position and the second the effect's. The third is -1
        // because this chooser has only two lists, as the count checked at the end shows.
        openers.labelledAnswers.push_back({c.ornamentPosition, 2, -1});
        model.Choose(Box::kEffect, openers);
        EXPECT_EQ(Codes(), c.codes) << c.ornamentPosition << " " << c.bars;
        EXPECT_EQ(CurrentStyle.tuneBars, c.barsAfter) << c.ornamentPosition << " " << c.bars;
        EXPECT_EQ(Params().effect, 2);
        // Chosen turns the position into the ornament's code, so the test does not depend on the
        // codes themselves.
        EXPECT_EQ(Params().ornament, OrnamentOptions.Chosen(-1, c.ornamentPosition));
    }
    EXPECT_EQ(openers.labelledRequests.back().count, 2);
    EXPECT_STREQ(openers.labelledRequests.back().labels[0], "Abbelimenti");
}

// Calls the shared choice function directly, without a model. The answer's first number is a
// position, so 1 stores algorithm 2 and 5 stores algorithm 6; the second is stored as the repeat.
TEST_F(MelodyStructureModelTest, TheAlgorithmChoiceOpensWhatTheAlgorithmNeeds) {
    PartParams& p = CurrentStyle.partParams[kPartObligato];
    p.algorithmStrength = 1;
    // The counts of tables and strengths are running totals, because openers is not reset between
    // the cases. The later rows repeat 1 and 1 to show that nothing more was opened.
    const struct {
        ListChoiceAnswer answer;
        int32_t algorithm, repeat;
        int tables;
        size_t strengths;
    } cases[] = {
        {{1, 2}, 2, 2, 0, 1}, // Directional: the strength
        {{5, 0}, 6, 0, 1, 1}, // Melody Table: the table
        {{0, 1}, 1, 1, 1, 1}, // Lagurange: nothing more
        {{-1, -1}, 1, 1, 1, 1},
    };
    // One answer is enough, since only the first case asks for a strength.
    openers.strengthAnswers.push_back(0);
    for (const auto& c : cases) {
        openers.listAnswers.push_back(c.answer);
        ChooseMelodyAlgorithm(kPartObligato, openers);
        EXPECT_EQ(p.algorithm, c.algorithm) << c.answer.upper;
        EXPECT_EQ(p.algorithmRepeat, c.repeat) << c.answer.upper;
        EXPECT_EQ(openers.melodyTables, c.tables) << c.answer.upper;
        EXPECT_EQ(openers.strengthsAsked.size(), c.strengths) << c.answer.upper;
    }
    // The strength was offered with its old value 1 and came back as the queued 0.
    EXPECT_EQ(openers.strengthsAsked, std::vector<int32_t>{1});
    EXPECT_EQ(p.algorithmStrength, 0);
    EXPECT_EQ(CurrentStyle.partParams[kPartMelody].algorithm, 1);
}

TEST_F(MelodyStructureModelTest, ThePageNormalisesOnOpeningAndAnArrowNeverOpensTheChooser) {
    // All three values are outside their lists. Showing the page must correct them before any
    // click, and this time for the obligato.
    CurrentStyle.partVoice[kPartObligato] = 256;
    CurrentStyle.partParams[kPartObligato].dissonance = 5;
    CurrentStyle.partParams[kPartObligato].restRate = 0;
    MelodyStructurePage page(kPartObligato, openers);
    ASSERT_TRUE(test::ShowAndWait(page));
    EXPECT_EQ(page.windowTitle(), "Melody Structure");
    EXPECT_EQ(page.size(), QSize(644, 464));
    EXPECT_EQ(CurrentStyle.partVoice[kPartObligato], 0);
    EXPECT_EQ(CurrentStyle.partParams[kPartObligato].dissonance, 0);
    EXPECT_EQ(CurrentStyle.partParams[kPartObligato].restRate, 8);

    // Each arrow lies inside a box that opens a chooser when clicked, so a click on it must step
    // the value and go no further. The voice wraps from 0 to 119, the rest rate is already at its
    // last entry, 8, and no chooser is recorded.
    test::ClickAt(page, {44, 114});  // the left arrow inside Instrument
    test::ClickAt(page, {600, 360}); // the right arrow inside Rest note rate
    test::ClickAt(page, {160, 280}); // the right arrow inside Lowest
    EXPECT_EQ(CurrentStyle.partVoice[kPartObligato], 119);
    EXPECT_EQ(CurrentStyle.partParams[kPartObligato].restRate, 8);
    EXPECT_TRUE(openers.instruments.empty());
    EXPECT_TRUE(openers.listTitles.empty());
    EXPECT_TRUE(openers.noteRanges.empty());

    // The same boxes clicked away from their arrows do open their choosers, and the instrument
    // chooser starts from the voice that the arrow left, 119.
    test::ClickAt(page, {170, 80});  // Instrument itself
    test::ClickAt(page, {100, 240}); // Lowest itself
    ASSERT_EQ(openers.instruments.size(), 1u);
    EXPECT_EQ(openers.instruments[0].voice, 119);
    EXPECT_EQ(openers.noteRanges, std::vector<int>{kPartObligato});

    test::ClickAt(page, {540, 410});
    EXPECT_EQ(page.result(), QDialog::Accepted);
}

} // namespace
} // namespace zep
