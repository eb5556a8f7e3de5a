/*
 * Checks how four-letter chord codes become display names, both as returned strings and written
 * over the code in the caller's buffer, and how a bass note is added to a name. The codes of the
 * first table go through both forms, which must agree.
 */
#include "music/theory/ChordNames.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace zep {

TEST(ChordNamesTest, CodesGetTheirDisplayNames) {
    struct Case {
        const char* code;
        const char* name;
    };
    // The space stands before the seventh and stays when there is none. A diminished fifth
    // replaces the m, and a 4 as the third leaves no trace in the name.
    const Case cases[] = {
        {"CmPs", "Cm 7"},  {"CMPS", "C M7"}, {"bMPs", "Bb 7"},  {"Cmds", "Cdim 7"},
        {"NoCd", "N/C"},   {"CMPd", "C "},   {"C4PS", "C M7"},  {"emPd", "Ebm "},
        {"Amdd", "Adim "}, {"NMPs", "N/C"},  {"gMPS", "Gb M7"}, {"bmdS", "Bbdim M7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChordCodeName(ChordCode(c.code)), c.name) << c.code;
        // The longest name, Bbdim M7, has 8 characters and needs the ninth byte for its NUL.
        char text[9] = {};
        std::copy_n(c.code, 4, text);
        ChordCodeToName(text);
        EXPECT_STREQ(text, c.name) << c.code;
    }
}

TEST(ChordNamesTest, InPlaceNamesStayInsideTheBuffer) {
    char exact[5] = {'C', 'M', 'P', 'S', 0};
    ChordCodeToName(exact);
    EXPECT_STREQ(exact, "C M7");
    // Four bytes and no terminator: the code is still read, the name cut to fit.
    char tight[4] = {'b', 'm', 'd', 'S'};
    ChordCodeToName(tight);
    EXPECT_STREQ(tight, "Bbd");
    char shortCode[3] = {'C', 0, 0};
    ChordCodeToName(shortCode);
    EXPECT_STREQ(shortCode, "C ");
}

TEST(ChordNamesTest, DiminishedFifthOverAMajorThirdIsReported) {
    test::TestPlatform platform;
    EXPECT_EQ(ChordCodeName(ChordCode("CMds")), "Cdim 7");
    auto shown = platform.messages.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, 109);
    EXPECT_EQ(shown[0].text, "Diminish chord error!");
}

TEST(ChordNamesTest, BassNoteNamesUseSharps) {
    struct Case {
        int note;
        const char* text;
    };
    // The pitch class decides the name, so 46 % 12 = 10 gives A#, and -1 adds nothing, not even
    // the word on.
    for (Case c :
         {Case{40, "Am onE"}, Case{46, "Am onA#"}, Case{0, "Am onC"}, Case{127, "Am onG"}, Case{-1, "Am "}}) {
        std::string text = "Am ";
        AppendBassNoteName(text, c.note);
        EXPECT_EQ(text, c.text) << c.note;
    }
}

} // namespace zep
