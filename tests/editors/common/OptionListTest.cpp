/*
 * Checks a list of name and code pairs that can be looked up by code or position, stepped through,
 * and set from a chooser's answer. The cases share one constant list whose positions differ from
 * its codes, so taking one for the other gives a wrong result.
 */
#include "editors/common/OptionList.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

// Display order differs from code order, as the style editors' lists do.
constexpr OptionEntry kMeters[] = {{"3/4", 1}, {"4/4", 0}, {"7/8", 2}};
constexpr OptionList kList{kMeters};

TEST(OptionListTest, CodesHavePositionsAndAnUnknownCodeStandsOnePastTheEnd) {
    EXPECT_EQ(kList.PositionOf(1), 0);
    EXPECT_EQ(kList.PositionOf(2), 2);
    EXPECT_EQ(kList.PositionOf(5), 3);
    // ChoiceOf reports an unknown code as -1, where PositionOf gives 3, the size of the list.
    EXPECT_EQ(kList.ChoiceOf(5), -1);
    EXPECT_STREQ(kList.NameOf(0), "4/4");
    EXPECT_STREQ(kList.NameOf(-7), "");
    EXPECT_STREQ(kList.NameAt(3), "");
}

TEST(OptionListTest, StepsWrapOrClampAndAStepOfNothingBringsAnUnknownCodeIn) {
    const struct {
        int32_t code;
        int step;
        StepRule rule;
        int32_t result;
    } cases[] = {
        {1, 1, StepRule::Wrap, 0},
        {2, 1, StepRule::Wrap, 1},
        {1, -1, StepRule::Wrap, 2},
        {2, 1, StepRule::Clamp, 2},
        {1, -1, StepRule::Clamp, 1},
        {0, 0, StepRule::Wrap, 0},
        // Outside the list: 0 gives the first entry when wrapping, the last when clamping.
        {9, 0, StepRule::Wrap, 1},
        {9, 0, StepRule::Clamp, 2},
        {9, -1, StepRule::Wrap, 2},
        {9, 1, StepRule::Wrap, 1},
    };
    // Code 2 stands at position 2, so a wrapping step of 1 lands on position 0, which is code 1.
    for (const auto& c : cases)
        EXPECT_EQ(kList.Step(c.code, c.step, c.rule), c.result)
            << c.code << " " << c.step << " " << static_cast<int>(c.rule);
}

TEST(OptionListTest, AChooserAnswerOutsideTheListKeepsTheValue) {
    // The answer is a position: 0 picks the first entry, code 1.
    EXPECT_EQ(kList.Chosen(2, 0), 1);
    EXPECT_EQ(kList.Chosen(2, -1), 2);
    EXPECT_EQ(kList.Chosen(9, 3), 9);
}

} // namespace
} // namespace zep
