/*
 * Checks how a tune's bar count is steered into a window around the length the style asks for. The
 * tests write CurrentStyle and the shared Workspace, call a fitting step or a single-chord helper,
 * and read the changed chord lengths back. A step takes a running counter that limits how far
 * fitting may go, and returns 1 when fitting is over or 0 when it goes on. Where a change depends
 * on a random draw, the generator is seeded right before the call.
 */
#include "compose/chords/LengthFitting.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "tests/compose/MelodyFixture.h"

#include <gmock/gmock.h>

namespace zep {
namespace {

using ::testing::ElementsAre;

class LengthFittingTest : public test::MelodyFixture {
protected:
    // Sections of chords of the given lengths, each played twice.
    static void SetSections(std::initializer_list<std::vector<int32_t>> sections) {
        ComposeWorkspace& w = Workspace;
        ClearPartEventListArray(w.sectionChords);
        w.sectionCount = 0;
        w.sectionOrderCount = 0;
        for (const std::vector<int32_t>& lengths : sections) {
            // Storage is zero-based, but the order below takes the count after this increment, so
            // section numbers start at 1: two sections are stored at 0 and 1 and played as 1, 1,
            // 2, 2.
            PartEventList& list = w.sectionChords[static_cast<size_t>(w.sectionCount++)];
            for (int32_t length : lengths) {
                PartEvent chord;
                chord.length = length;
                chord.chordCode = kDefaultChord;
                list.AddCopy(chord);
            }
            w.AppendSectionOrder(w.sectionCount);
            w.AppendSectionOrder(w.sectionCount);
        }
    }

    static std::vector<int32_t> Lengths(int section) {
        std::vector<int32_t> lengths;
        for (const PartEvent& event : Workspace.sectionChords[static_cast<size_t>(section)])
            lengths.push_back(event.length);
        return lengths;
    }
};

// One style length with its expected window; passing and refused hold composed bars, before the
// two closing bars are counted.
struct WindowCase {
    int tuneBars;
    int low;
    int high;
    std::vector<int> passing;
    std::vector<int> refused;
};

TEST_F(LengthFittingTest, TheWindowLiesTwoBarsEitherSideOfTheStyle) {
    // The low end does not fall under 5: a style of 5 bars expects 5 to 7, not 3 to 7, and one of
    // 3 bars has 5 at both ends, which 3 composed bars reach with the closing two.
    const WindowCase cases[] = {
        {40, 38, 42, {36, 38, 40}, {35, 41}},
        {5, 5, 7, {3, 4, 5}, {2, 6}},
        {3, 5, 5, {3}, {2, 4}},
        // Bars beyond what a style may ask for count as the most it may.
        {500, 198, 202, {196, 200}, {201}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.tuneBars);
        CurrentStyle.tuneBars = c.tuneBars;
        TuneLengthWindow window = LengthWindowForStyle();
        EXPECT_EQ(window.low, c.low);
        EXPECT_EQ(window.high, c.high);
        for (int bars : c.passing) {
            EXPECT_TRUE(window.Contains(bars)) << bars;
            EXPECT_EQ(window.Distance(bars), 0) << bars;
        }
        for (int bars : c.refused)
            EXPECT_FALSE(window.Contains(bars)) << bars;
    }
    // 41 and 35 composed bars, 43 and 37 with the closing bars, miss the window by one bar.
    const TuneLengthWindow forty{38, 42};
    EXPECT_EQ(forty.Distance(41), 1);
    EXPECT_EQ(forty.Distance(35), 1);
    EXPECT_EQ(forty.Distance(30), 6);
}

TEST_F(LengthFittingTest, FixedLengthsAreNotFitted) {
    SetSections({{384, 384}});
    Workspace.composedBars = 2;
    for (auto set :
         {+[] { CurrentStyle.chordLength = 1; }, +[] { CurrentStyle.patternLength = kPatternLengthFixed; },
          +[] { CurrentStyle.progressionMethod = kChordMethodCustom; }}) {
        // All three settings go back to values that allow fitting on each pass, so a refusal comes
        // from the one that set() changes.
        CurrentStyle.chordLength = 0;
        CurrentStyle.patternLength = kPatternLengthCharts;
        CurrentStyle.progressionMethod = kChordMethodKnowledgeBase;
        set();
        int counter = 0;
        EXPECT_EQ(FitLengthStepQuadruple(counter), 1);
        EXPECT_EQ(FitLengthStepTriple(counter), 1);
        EXPECT_EQ(counter, 0);
        EXPECT_THAT(Lengths(0), ElementsAre(384, 384));
    }
}

TEST_F(LengthFittingTest, OneChordChangesAStep) {
    // The first chord long enough for the rule is the one that changes, when its draw allows.
    uint32_t seed = test::SeedWhere([] { return RandomBetween(1, 3) == 1; });
    // At step 0 the chords of 192 and 96 are too short to cut, so the search goes on to the second
    // section and halves 384 to 192.
    SetSections({{192, 96}, {384, 768}});
    SeedRandom(seed);
    ShortenOneChord(0);
    EXPECT_THAT(Lengths(0), ElementsAre(192, 96));
    EXPECT_THAT(Lengths(1), ElementsAre(192, 768));

    // Quarter notes only after four steps.
    SetSections({{192, 96}});
    SeedRandom(test::SeedWhere([] { return RandomBetween(1, 2) == 1; }));
    ShortenOneChord(4);
    EXPECT_THAT(Lengths(0), ElementsAre(96, 96));

    SetSections({{768, 96}});
    SeedRandom(seed);
    LengthenOneChord(0);
    EXPECT_THAT(Lengths(0), ElementsAre(768, 384));

    SetSections({{576, 288, 288}});
    SeedRandom(seed);
    ShortenOneChordTriple();
    EXPECT_THAT(Lengths(0), ElementsAre(288, 288, 288));
    SetSections({{576, 192}});
    SeedRandom(seed);
    LengthenOneChordTriple();
    EXPECT_THAT(Lengths(0), ElementsAre(576, 576));
}

TEST_F(LengthFittingTest, A4By4FittingThatStallsGivesUp) {
    // Nothing shorter than a quarter: the bars cannot come down.
    CurrentStyle.tuneBars = 3;
    SetSections({{96, 96, 96, 96}, {96, 96, 96, 96}});
    Workspace.composedBars = 6;
    int counter = 6;
    EXPECT_EQ(FitLengthStepQuadruple(counter), 1);
    EXPECT_EQ(Workspace.composedBars, 6);
}

TEST_F(LengthFittingTest, A3By4FittingStopsFittingItsLastSectionsAfter500StepsButStillPlaysThem) {
    CurrentStyle.meter = 1;
    CurrentStyle.tuneBars = 3;
    SetSections({{288}, {288}, {288}, {576}});
    Workspace.composedBars = 12;
    // 501 is past the limit of 500, so this call takes the last section out of sectionCount, from
    // 4 to 3, and still returns 0.
    int counter = 501;
    EXPECT_EQ(FitLengthStepTriple(counter), 0);
    EXPECT_EQ(counter, 502);
    EXPECT_EQ(Workspace.sectionCount, 3);
    // The final section keeps its place in the order, and its chord is no longer shortened.
    EXPECT_THAT(std::vector<int32_t>(Workspace.sectionOrder.begin(),
                                     Workspace.sectionOrder.begin() + Workspace.sectionOrderCount),
                ElementsAre(1, 1, 2, 2, 3, 3, 4, 4));
    EXPECT_EQ(Workspace.sectionChords[3][0].length, 576);
    EXPECT_EQ(Workspace.composedBars, 12);
    // The highest section is found from the order, not from sectionCount, which is already 3.
    EXPECT_EQ(HighestSectionPlayed(), 4);

    counter = 1000;
    EXPECT_EQ(FitLengthStepTriple(counter), 1);
}

} // namespace
} // namespace zep
