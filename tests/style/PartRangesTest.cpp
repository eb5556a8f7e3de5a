/*
 * Checks that SetCurrentStyle repairs unusable note ranges of the Melody, Obligato and Drums(Sub)
 * parts on their way into CurrentStyle. Each case starts from a freshly reset style, goes in
 * through SetCurrentStyle and is read back from the global. The bass gets the same numbers as a
 * control that must come out unchanged.
 */
#include "style/PartRanges.h"
#include "style/StyleTable.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(PartRangesTest, UnusableMelodyRangesAreRepairedWhenAStyleBecomesCurrent) {
    struct Case {
        int lowest;
        int highest;
        int repairedLowest;
        int repairedHighest;
    };
    // Two semitones is the least width. Normally the top moves up, 60..61 becoming 60..62, but
    // 127..127 has no room above, so the bottom drops to 125.
    const Case cases[] = {
        {50, 80, 50, 80},                         // usable: left alone
        {60, 62, 60, 62},                         // the narrowest usable range
        {80, 50, 50, 80},                         // reversed
        {60, 60, 60, 62},                         // no room
        {60, 61, 60, 62},                         // one semitone
        {127, 127, 125, 127}, {-5, 200, 12, 127}, // beyond what can sound
    };
    // CurrentStyle is global and no guard is used here, so it is copied now and put back at the
    // end.
    StyleData saved = CurrentStyle;
    for (const Case& c : cases) {
        StyleData style{};
        ResetStyleData(style);
        for (int part : {kPartMelody, kPartObligato, kPartDrumsSub}) {
            style.partParams[part].lowestNote = c.lowest;
            style.partParams[part].highestNote = c.highest;
        }
        style.partParams[kPartBass].lowestNote = c.lowest;
        style.partParams[kPartBass].highestNote = c.highest;
        SetCurrentStyle(style);
        for (int part : {kPartMelody, kPartObligato, kPartDrumsSub}) {
            EXPECT_EQ(CurrentStyle.partParams[part].lowestNote, c.repairedLowest)
                << c.lowest << ".." << c.highest;
            EXPECT_EQ(CurrentStyle.partParams[part].highestNote, c.repairedHighest)
                << c.lowest << ".." << c.highest;
        }
        // Parts that play no melody keep what they hold.
        EXPECT_EQ(CurrentStyle.partParams[kPartBass].lowestNote, c.lowest);
    }
    CurrentStyle = saved;
}

} // namespace
} // namespace zep
