/*
 * Checks how a list of chord lengths is filled, either by drawing one chart from a text or by
 * making four lengths that suit the meter. A chart text starts with the number of charts, and each
 * chart is a run of three-digit lengths closed by a bar sign. Both ways end the list with a 0,
 * which CountChordLengths relies on.
 */
#include "compose/chords/TimeCharts.h"

#include "tests/compose/ComposeTestSupport.h"

#include <set>

namespace zep {
namespace {

using test::ComposeTest;
using test::MakeText;

class TimeChartTest : public ComposeTest {
protected:
    std::vector<int> Chart(const KnowledgeText& text) {
        ChordLengths lengths;
        // Filling with -1 first proves that the closing 0 was written by the call and not left
        // from before.
        lengths.fill(-1);
        ChooseTimeChart(lengths, text);
        int count = CountChordLengths(lengths);
        EXPECT_EQ(lengths[static_cast<size_t>(count)], 0);
        return std::vector<int>(lengths.begin(), lengths.begin() + count);
    }
};

TEST_F(TimeChartTest, EveryChartOfTheTextIsDrawn) {
    // The last chart runs over a space and a line break, which are skipped, so it reads as four
    // lengths of 192.
    KnowledgeText text = MakeText("3|\r\n384192192|\r\n768|\r\n192 192\r\n192192|\r\n");
    std::set<std::vector<int>> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        seen.insert(Chart(text));
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{384, 192, 192}, {768}, {192, 192, 192, 192}}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(TimeChartTest, LengthsThatDoNotFitTheMeterAreShownAndKept) {
    struct Case {
        int meter;
        const char* text;
        std::vector<int> lengths;
        std::vector<int> codes;
    };
    // One message comes for each length that misses the meter: 384 and 192 in meter 1 give 59
    // twice. Code 58 marks an unreadable group, 000 or an empty chart; reading stops there and
    // keeps what came before, so 384000384 yields just 384.
    const Case cases[] = {
        {1, "1|288384576192|", {288, 384, 576, 192}, {59, 59}},
        {2, "1|336288|", {336, 288}, {60}},
        {0, "1|336288|", {336, 288}, {}},
        {0, "1|384000384|", {384}, {58}},
        {0, "1|192x92384|", {192}, {58}},
        {0, "1|-12384|", {}, {58}},
        {0, "1||", {}, {58}},
        {0, "0|384|", {}, {58}},
        {0, "1|38|", {38}, {}},
    };
    for (const Case& c : cases) {
        platform.messages.Clear();
        CurrentStyle.meter = c.meter;
        EXPECT_EQ(Chart(MakeText(c.text)), c.lengths) << c.text;
        EXPECT_EQ(Codes(), c.codes) << c.text;
    }
}

TEST_F(TimeChartTest, FixedLengthsAreFourChordsOfTheMeter) {
    struct Case {
        int meter;
        int chordLength;
        std::set<int> allowed;
    };
    // Each set lists what a draw may give. A chordLength of 1 leaves one value, a whole bar: 384
    // in meter 0 and 288 in meter 1.
    const Case cases[] = {
        {0, 0, {192, 384, 576, 768}}, {1, 0, {288, 576}}, {2, 0, {336}}, {0, 1, {384}}, {1, 1, {288}},
    };
    for (const Case& c : cases) {
        CurrentStyle.meter = c.meter;
        CurrentStyle.chordLength = c.chordLength;
        for (int seed = 1; seed <= 20; ++seed) {
            ChordLengths lengths;
            lengths.fill(-1);
            MakeFixedChordLengths(lengths);
            ASSERT_EQ(CountChordLengths(lengths), 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(c.allowed.count(lengths[static_cast<size_t>(i)]))
                    << lengths[static_cast<size_t>(i)];
            EXPECT_EQ(lengths[4], 0);
        }
    }
}

} // namespace
} // namespace zep
