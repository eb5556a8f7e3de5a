/*
 * Checks the generated riff, tone and step figures over many random seeds, by the rules their
 * output must keep and not by fixed results. The meter and triplet feel in CurrentStyle are set
 * before a riff is made, because they decide how many units one bar holds. SeedRandom comes before
 * each generation, so a failing seed can be run again.
 */
#include "style/MelodyFigures.h"
#include "compose/melody/MelodyRhythms.h"
#include "tests/compose/MelodyFixture.h"

namespace zep {
namespace {

using MelodyFiguresTest = test::MelodyFixture;

TEST_F(MelodyFiguresTest, ARiffInSevenEightUnderAllTripletsIsEmptyAndDrawsNothing) {
    CurrentStyle.meter = 2;
    CurrentStyle.tripletFeel = kTripletAll;
    RiffFigure figure;
    // Filling with 5 first means the zero in figure[0] must have been written by the generator.
    figure.fill(5);
    SeedRandom(9);
    GenerateRiffFigure(figure);
    EXPECT_EQ(figure[0], 0);
    EXPECT_EQ(RiffFigureTriples(figure), 0);
    // The next raw draw equals the first one after the same seed only if the generator took none
    // in between.
    int next = RandomRawDraw();
    SeedRandom(9);
    EXPECT_EQ(next, RandomRawDraw());
}

TEST_F(MelodyFiguresTest, ARiffFillsOneBarWithDegreesOfTheScale) {
    struct Case {
        int meter;
        int feel;
        int units;
    };
    // A bar under feel 3 has three quarters of the units it has under feel 0: 32 becomes 24 in
    // meter 0.
    for (Case c : {Case{0, 0, 32}, Case{1, 1, 24}, Case{2, 0, 28}, Case{0, 3, 24}, Case{1, 3, 18}}) {
        CurrentStyle.meter = c.meter;
        CurrentStyle.tripletFeel = c.feel;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            SeedRandom(seed);
            RiffFigure figure;
            GenerateRiffFigure(figure);
            int triples = RiffFigureTriples(figure);
            ASSERT_GT(triples, 0);
            int units = 0;
            // A riff is a list of triples: length, degree and second degree, where -1 is also
            // allowed for both degrees.
            for (int i = 0; i < triples; ++i) {
                int length = figure[static_cast<size_t>(3 * i)];
                int degree = figure[static_cast<size_t>(3 * i + 1)];
                int second = figure[static_cast<size_t>(3 * i + 2)];
                ASSERT_GE(length, 1);
                ASSERT_TRUE(degree >= -1 && degree <= 11) << degree;
                ASSERT_TRUE(second == -1 || second == degree - 3) << degree << " " << second;
                units += length;
            }
            ASSERT_EQ(units, c.units) << "meter " << c.meter << " seed " << seed;
            ASSERT_EQ(figure[static_cast<size_t>(3 * triples)], 0);
        }
    }
}

TEST_F(MelodyFiguresTest, ToneFigureCodesAreToneNumbersWithSilentSteps) {
    Melody().restRate = 63;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SeedRandom(seed);
        ToneFigure figure;
        MakeToneFigure(figure);
        for (int32_t code : figure)
            ASSERT_TRUE(code >= 0 && code <= 18) << code;
    }
}

TEST_F(MelodyFiguresTest, StepFigureStepsAreShortAndUnreachedStepsKeepTheirMarks) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        StepFigure codes;
        StepFigure durations;
        MakeStepFigure(codes, durations);
        for (int i = 0; i < kStepFigureSteps; ++i) {
            int32_t duration = durations[static_cast<size_t>(i)];
            int32_t code = codes[static_cast<size_t>(i)];
            ASSERT_TRUE(duration == 1 || duration == 2 || duration == 4 || duration == 6) << duration;
            // The last step may open a pair whose second half lies beyond the figure.
            ASSERT_TRUE((code >= 1 && code <= 7) || code == -i) << "step " << i << " code " << code;
        }
    }
}

} // namespace
} // namespace zep
