/*
 * Draws chords many times from small hand-written knowledge texts and checks which chords come out
 * and how often. PickTransition and PickCadence search such a text; RandomChordCode and
 * NextSubDominantChord work without one. Because each pick depends on the random generator, the
 * tests reseed it for every draw and gather the results in maps or sets. Knowledge.rateDivisor is
 * shared state that has to fit the text before PickTransition is called: Transitions sets it, and
 * tests that call PickTransition directly set it themselves. Codes() shows whether a pick also
 * raised a message.
 */
#include "compose/chords/ChordChoice.h"

#include "compose/chords/KnowledgeText.h"
#include "compose/shared/RootLetters.h"
#include "tests/compose/ComposeTestSupport.h"

#include <map>
#include <set>

namespace zep {
namespace {

using test::ComposeTest;
using test::MakeText;

class ChordChoiceTest : public ComposeTest {
protected:
    // How often each chord follows CMPS over many seeds.
    std::map<std::string, int> Transitions(const KnowledgeText& text, int draws = 300) {
        // The divisor is taken from the same text the draws use, since a value left from another
        // text would scale the rates wrongly.
        Knowledge.rateDivisor = RateDivisorOf(text);
        std::map<std::string, int> seen;
        for (int seed = 1; seed <= draws; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            ++seen[std::string(PickTransition(ChordCode("CMPS"), text).View())];
        }
        return seen;
    }
};

TEST_F(ChordChoiceTest, RatesWeighTransitionsAgainstTheChordStyleLevel) {
    // The third record starts on GMPs, so it must not count as a way on from CMPS.
    KnowledgeText text = MakeText("CMPSGMPs800|\r\nCMPSFMPS100|\r\nGMPsCMPS800|\r\n");
    CurrentStyle.chordStyle = 2;
    std::map<std::string, int> normal = Transitions(text);
    // Weight 2 never reaches level 3.
    EXPECT_EQ(normal, (std::map<std::string, int>{{"GMPs", 300}}));

    CurrentStyle.chordStyle = 1;
    std::map<std::string, int> complex = Transitions(text);
    // At level 1 both chords can be drawn, and the one with the higher rate has to come more
    // often.
    EXPECT_GT(complex["FMPS"], 0);
    EXPECT_GT(complex["GMPs"], complex["FMPS"]);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordChoiceTest, LowRatesStillGiveWeights) {
    // Every rate below 8: the divisor is held at 1 and the weights at 9.
    KnowledgeText text = MakeText("CMPSGMPs005|CMPSFMPS001|");
    EXPECT_EQ(RateDivisorOf(text), 1);
    CurrentStyle.chordStyle = 4;
    std::map<std::string, int> seen = Transitions(text);
    EXPECT_GT(seen["GMPs"], 0);
    // The two counts add up to all 300 draws, so no draw fell back to finalChord.
    EXPECT_EQ(seen["GMPs"] + seen["FMPS"], 300);
}

TEST_F(ChordChoiceTest, WithoutAUsableTransitionTheNextChordIsFinalChord) {
    Workspace.finalChord = ChordCode("AmPs");
    // In turn: no text, a record for another chord only, three records with a bad root letter (X,
    // c) or too few letters, and a record that no "|" ends. None is usable, and none raises a
    // message.
    for (const char* pattern : {"", "GMPsCMPS800|", "CMPSXMPs800|CMPScMPS800|CMPSGM|", "CMPSGMPs800"}) {
        KnowledgeText text = MakeText(pattern);
        Knowledge.rateDivisor = RateDivisorOf(text);
        EXPECT_EQ(PickTransition(ChordCode("CMPS"), text), ChordCode("AmPs")) << pattern;
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordChoiceTest, OnlyTheFirstThirtyTransitionsOfAChordAreStored) {
    std::string pattern;
    // Forty different targets, all from CMPS at the same rate: twelve roots with each of three
    // qualities, then four more. The thirtieth record, i = 29, is the sixth root with "MPs".
    for (int i = 0; i < 40; ++i) {
        char root = kRootLetters[i % 12];
        const char* quality = i < 12 ? "MPS" : i < 24 ? "mPs" : i < 36 ? "MPs" : "mds";
        pattern += std::string("CMPS") + root + quality + "800|";
    }
    KnowledgeText text = MakeText(pattern);
    std::set<std::string> firstThirty;
    KnowledgeField field;
    size_t position = 0;
    // The return value 0 means a field was read, and position moves on by itself. Letters 4 to 7
    // of a field are the chord it leads to.
    for (int i = 0; i < 30 && NextKnowledgeField(text.Text(), field, position) == 0; ++i)
        firstThirty.emplace(field.View().substr(4, 4));
    // Only chords beyond the thirtieth are ruled out; a stored chord that is never drawn is no
    // failure.
    for (const auto& [chord, count] : Transitions(text))
        EXPECT_TRUE(firstThirty.count(chord)) << chord;
}

TEST_F(ChordChoiceTest, AnUnknownChordStyleIsRepairedToSimple) {
    // Style 8 is reported with code 64 and replaced by 3 in CurrentStyle itself, yet the call
    // still returns a chord from the text.
    CurrentStyle.chordStyle = 8;
    KnowledgeText text = MakeText("CMPSGMPs800|");
    Knowledge.rateDivisor = 100;
    EXPECT_EQ(PickTransition(ChordCode("CMPS"), text), ChordCode("GMPs"));
    EXPECT_EQ(Codes(), std::vector<int>{64});
    EXPECT_EQ(CurrentStyle.chordStyle, 3);
}

TEST_F(ChordChoiceTest, CadencesMatchTheChordCountAndSpreadOverLines) {
    // Blanks and line breaks may fall inside a chord code: "Dm", CR LF, "Ps G M P s" is read as
    // DmPsGMPs. The first field is the count, not a cadence.
    KnowledgeText text = MakeText(" 2 |\r\nDm\r\nPs G M P s |\r\n\r\nFMPS GMPs|\r\n");
    std::set<std::string> seen;
    for (int seed = 1; seed <= 50; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        std::vector<ChordCode> chords = PickCadence(ChordCode("CMPS"), 2, text);
        ASSERT_EQ(chords.size(), 2u);
        seen.insert(std::string(chords[0].View()) + std::string(chords[1].View()));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"DmPsGMPs", "FMPSGMPs"}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordChoiceTest, ACadenceStartingOnThePreviousChordIsTakenOnlyLate) {
    KnowledgeText text = MakeText("2|GMPsCMPS|FMPSGMPs|");
    for (int seed = 1; seed <= 30; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        EXPECT_EQ(PickCadence(ChordCode("GMPs"), 2, text)[0], ChordCode("FMPS"));
    }
    // With nothing else to choose, the search must still end, and it gives the cadence that
    // repeats the previous chord.
    KnowledgeText only = MakeText("1|GMPsCMPS|");
    EXPECT_EQ(PickCadence(ChordCode("GMPs"), 2, only)[0], ChordCode("GMPs"));
}

TEST_F(ChordChoiceTest, WithoutAFittingCadenceEveryChordIsFinalChord) {
    Workspace.finalChord = ChordCode("CMPs");
    const std::vector<ChordCode> fallback(3, ChordCode("CMPs"));
    struct Case {
        const char* text;
        int count;
    };
    // In turn: cadences of one and two chords where three are wanted, a bad root letter, a
    // thirteenth letter, a count of 0, an empty text, a negative count, and a cadence that no "|"
    // ends.
    const Case cases[] = {
        {"2|GMPs|FMPSGMPs|", 3},
        {"1|GMPsXMPsCMPS|", 3},
        {"1|GMPsDmPsCMPSx|", 3},
        {"0|GMPsDmPsCMPS|", 3},
        {"", 3},
        {"-2|GMPsDmPsCMPS|", 3},
        {"1|GMPsDmPsCMPS", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickCadence(ChordCode("CMPS"), c.count, MakeText(c.text)), fallback) << c.text;
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ChordChoiceTest, RandomAndSubDominantChordsAreWellFormed) {
    std::set<char> roots;
    for (int i = 0; i < 500; ++i) {
        ChordCode code = RandomChordCode();
        EXPECT_TRUE(IsKnowledgeChordCode(code.View())) << code.View();
        // A diminished fifth may only stand over a minor third.
        if (code.Fifth() == 'd') {
            EXPECT_EQ(code.Third(), 'm');
        }
        EXPECT_NE(code.Seventh(), 'd');
        roots.insert(code.Root());
    }
    EXPECT_EQ(roots.size(), 12u);

    std::set<int> steps;
    for (int i = 0; i < 500; ++i) {
        ChordCode code = NextSubDominantChord(ChordCode("DmPs"));
        EXPECT_EQ(code.View().substr(1, 2), "MP");
        EXPECT_TRUE(code.Seventh() == 's' || code.Seventh() == 'S');
        // Four intervals from D are possible and 500 draws must show them all. Interval 0 is not
        // among them, so the root always changes.
        steps.insert(RootLetterInterval(code.Root(), 'D'));
    }
    EXPECT_EQ(steps, (std::set<int>{3, 5, 7, 9}));
}

} // namespace
} // namespace zep
