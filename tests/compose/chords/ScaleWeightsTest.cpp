/*
 * Checks the text GetScaleString builds for a chord: a four-character code followed by twelve
 * digits, one weight per semitone from C upward. The style's scale code and progression method
 * decide whether the digits come from a fixed template, the style's own scale or the note text,
 * with C major as the fallback. Each test sets up the style, and the note text where it matters,
 * before it asks for the weights.
 */
#include "compose/chords/ScaleWeights.h"

#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "tests/compose/ComposeTestSupport.h"

namespace zep {
namespace {

using test::ComposeTest;

class ScaleWeightsTest : public ComposeTest {
protected:
    std::string Weights(const char* code) {
        ScaleString out;
        GetScaleString(ChordCode(code), out);
        // The result is copied into a string because out ends with this call.
        return std::string(out.View());
    }
};

TEST_F(ScaleWeightsTest, ScaleCodesWithoutNoteWeightsUseTheirTemplate) {
    struct Case {
        int scaleCode;
        const char* chord;
        const char* expected;
    };
    const Case cases[] = {
        {2, "CMPs", "CMPs909090090900"},  {3, "AmPs", "AmPs900099090009"},  {8, "GMPs", "GMPs959398696897"},
        {10, "DmPs", "DmPs990099099009"}, {12, "CMPS", "CMPS909090909090"}, {20, "FMPS", "FMPS909900000099"},
        {19, "NoCd", "NoCd900990990990"}, {1, "NoCd", "NoCd900990990990"},
    };
    for (const Case& c : cases) {
        CurrentStyle.scaleCode = c.scaleCode;
        EXPECT_EQ(Weights(c.chord), c.expected) << c.scaleCode;
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScaleWeightsTest, AScaleCodeThatNamesNoScaleIsRepairedToCMajor) {
    for (int scaleCode : {0, 21, -4}) {
        platform.messages.Clear();
        CurrentStyle.scaleCode = scaleCode;
        CurrentStyle.progressionMethod = 1;
        // A clearly different scale is put in place on each pass, so that the reset to C major
        // shows for every one of the three codes.
        GlobalScaleString.Assign("xxxx999999900000");
        EXPECT_EQ(Weights("CMPs"), "CMPs909099090909") << scaleCode;
        EXPECT_EQ(GlobalScaleString.View(), kCMajorScale) << "the song's scale is reset too";
        EXPECT_EQ(Codes(), std::vector<int>{13}) << scaleCode;
        EXPECT_EQ(CurrentStyle.scaleCode, 1);
        EXPECT_EQ(CurrentStyle.progressionMethod, 0);
    }
}

TEST_F(ScaleWeightsTest, TheOwnScaleOfTheStyleCarriesTheChord) {
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx909909090990");
    EXPECT_EQ(Weights("GMPs"), "GMPs909909090990");
    // Four digits are given for twelve places, so the last eight become 0.
    CurrentStyle.SetOwnScale("xxxx9099");
    EXPECT_EQ(Weights("GMPs"), "GMPs909900000000") << "missing weights count 0";
}

TEST_F(ScaleWeightsTest, NoteWeightsComeFromTheNoteTextWithSus4ChordsLookedUpAsMajor) {
    // DmPs has eight digits where twelve are needed and AmPs has no entry, so both fall back; EmPs
    // has sixteen, of which the first twelve are used.
    Knowledge.note.Assign("CMPS908495493849|\r\nGMPS493849908495|\r\nDmPs\r\n90893849|\r\n"
                          "XMPS999999999999|\r\nEmPs9089384937940000|\r\n");
    struct Case {
        const char* chord;
        const char* expected;
    };
    // A sus4 result is the major line with two digits changed: for G, the digit of C goes from 4
    // to 9 and that of B from 5 to 4.
    const Case cases[] = {
        {"CMPS", "CMPS908495493849"},
        // Sus4 of C: F becomes a scale tone, E an approach note.
        {"C4PS", "CMPS908449493849"},
        // Sus4 of G: the fourth is C, and B below it.
        {"G4PS", "GMPS993849908494"},
        {"EmPs", "EmPs908938493794"},
        // No usable line: the weights of C major.
        {"DmPs", "DmPs909099090909"},
        {"AmPs", "AmPs909099090909"},
    };
    for (int scaleCode : {1, 6, 7}) {
        CurrentStyle.scaleCode = scaleCode;
        for (const Case& c : cases)
            EXPECT_EQ(Weights(c.chord), c.expected) << c.chord << " scale " << scaleCode;
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScaleWeightsTest, CustomChordsReadNoteDbOnceWhenNothingIsLoaded) {
    CurrentStyle.scaleCode = 3;
    CurrentStyle.progressionMethod = 8;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Weights("CMPS"), "CMPS909099090909");
    EXPECT_EQ(Codes(), std::vector<int>{11}) << "a missing file is reported once";

    WriteProgramFile("NOTE.DB", "CMPS908495493849|");
    // While this flag is set the file is not tried again, which is why five calls gave one
    // message; clearing it lets the new file be read.
    Knowledge.customNoteTried = false;
    EXPECT_EQ(Weights("CMPS"), "CMPS908495493849");
}

TEST_F(ScaleWeightsTest, ChordsAdjustedToTheScaleUseTheseWeights) {
    CurrentStyle.adjustToScale = 1;
    CurrentStyle.scaleCode = 2;
    // F is 65; in this scale F and F sharp weigh 0 and G weighs 9, so the root rises to 67.
    ChordTones chord(MakeChordRecord(384, ChordCode("FMPS")));
    // F and B are no tones of the pentatonic scale: they move up to G and C.
    EXPECT_EQ(chord.root, 67);
    EXPECT_EQ(chord.fifth, 72);
}

} // namespace
} // namespace zep
