/*
 * Checks how a knowledge text is taken apart: into fields that end at a bar, fields that start
 * with a given chord, and the number of entries that the leading count may claim. The field reader
 * returns 0 for a field and 1 at the end, and carries its place in a position that the caller
 * starts at 0 and passes back unchanged. Broken texts never make these calls fail; they yield
 * fewer fields, a cut field or a zero.
 */
#include "compose/chords/KnowledgeText.h"

#include "tests/compose/ComposeTestSupport.h"

namespace zep {
namespace {

using test::ComposeTest;
using test::MakeText;

class KnowledgeTextTest : public ComposeTest {};

// Reads until the reader returns other than 0, then checks the state it leaves at the end: an
// empty field and a position at the end of the text, even when an unfinished field stands there.
std::vector<std::string> ReadAll(std::string_view text) {
    std::vector<std::string> fields;
    KnowledgeField field;
    size_t position = 0;
    while (NextKnowledgeField(text, field, position) == 0)
        fields.emplace_back(field.View());
    EXPECT_EQ(field.length, 0);
    EXPECT_EQ(position, text.size());
    return fields;
}

TEST_F(KnowledgeTextTest, FieldsLeaveOutLineBreaksAndBlanksWhereverTheyStand) {
    EXPECT_EQ(ReadAll("CMPSFMPd700|\r\nCMPS AmPd 600|\r\n"),
              (std::vector<std::string>{"CMPSFMPd700", "CMPSAmPd600"}));
    EXPECT_EQ(ReadAll(" 2 |\r\nDm\r\nPs GMPs|\n\nC M P S|"),
              (std::vector<std::string>{"2", "DmPsGMPs", "CMPS"}));
    EXPECT_EQ(ReadAll("||"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(ReadAll(""), std::vector<std::string>{});
}

TEST_F(KnowledgeTextTest, ALastFieldWithoutItsBarIsNoField) {
    std::string_view text = "45|GMPs|GMPd";
    EXPECT_EQ(ReadAll(text), (std::vector<std::string>{"45", "GMPs"}));
    EXPECT_EQ(CountKnowledgeFields(text), 2);

    KnowledgeField field;
    // Starts beyond the text on purpose; the reader has to bring the position back to the end
    // instead of reading there.
    size_t position = text.size() + 10;
    EXPECT_EQ(NextKnowledgeField(text, field, position), 1) << "a position past the end";
    EXPECT_EQ(position, text.size());
}

TEST_F(KnowledgeTextTest, LongFieldsAreCutAndTheReaderMovesPastThem) {
    std::string text = std::string(200, '7') + "|CMPS|";
    KnowledgeField field;
    size_t position = 0;
    EXPECT_EQ(NextKnowledgeField(text, field, position), 0);
    EXPECT_EQ(field.length, kKnowledgeFieldLimit);
    EXPECT_EQ(field.View(), std::string(83, '7'));
    // The terminator follows the 83 characters, so the buffer needs room for at least 84.
    EXPECT_EQ(field.text[83], '\0');
    EXPECT_EQ(NextKnowledgeField(text, field, position), 0);
    EXPECT_EQ(field.View(), "CMPS");
}

TEST_F(KnowledgeTextTest, FieldsOfAChordAreFoundAsTheyRead) {
    KnowledgeText text;
    // Only fields that begin with the chord once blanks and line breaks are gone may match. CMP is
    // too short, GMPSFMPd begins with another chord, and the last CMPS has no bar.
    text.Assign("GMPSCMPd|CMPSFMPd700|\r\nC M\r\nPS AmPd 600|CMP|GMPSFMPd|CMPS");
    std::vector<std::string> found;
    KnowledgeField field;
    size_t position = 0;
    while (text.NextFieldOfChord("CMPS", field, position) == 0)
        found.emplace_back(field.View());
    EXPECT_EQ(found, (std::vector<std::string>{"CMPSFMPd700", "CMPSAmPd600"}));
    EXPECT_EQ(field.length, 0);
    EXPECT_EQ(position, text.Text().size());
}

TEST_F(KnowledgeTextTest, SkippingPastTheEndStopsThereWithMessage63) {
    std::string_view text = "3|384|192192|";
    size_t position = 0;
    SkipKnowledgeFields(text, 2, position);
    // 3| and 384| take 2 + 4 = 6 characters. Only one field is left after that, so skipping five
    // more runs into the end.
    EXPECT_EQ(position, 6u);
    EXPECT_TRUE(Codes().empty());
    SkipKnowledgeFields(text, 5, position);
    EXPECT_EQ(position, text.size());
    EXPECT_EQ(Codes(), std::vector<int>{63});
}

TEST_F(KnowledgeTextTest, TheEntryCountIsHeldToTheFieldsPresent) {
    struct Case {
        const char* text;
        int entries;
        bool tooLarge;
    };
    // The first field is the count and is not an entry itself. In 2|CMPS|GMPs the last chord has
    // no bar, which leaves one entry for a count of two; a lone 5 is not even a count.
    const Case cases[] = {
        {"2|CMPS|GMPs|", 2, false},
        {"9|CMPS|GMPs|", 2, true},
        {"1|CMPS|GMPs|", 1, false},
        {"0|CMPS|", 0, false},
        {"-3|CMPS|", 0, false},
        {"x|CMPS|", 0, false},
        {"2|CMPS|GMPs", 1, true},
        {"", 0, false},
        {"5", 0, false},
    };
    for (const Case& c : cases) {
        KnowledgeText text = MakeText(c.text);
        EXPECT_EQ(text.EntryCount(), c.entries) << c.text;
        EXPECT_EQ(text.CountTooLarge(), c.tooLarge) << c.text;
    }
    EXPECT_TRUE(Codes().empty()) << "the loader, not the count, reports";
}

TEST_F(KnowledgeTextTest, TextsStopAtTheLimitOrAtANul) {
    std::string big(7000, 'a');
    EXPECT_EQ(MakeText(big).Text().size(), 6400u);
    // The length of 13 is given because the constructor would otherwise stop at the NUL inside the
    // literal.
    std::string withNul("2|CM\0PS|GMPs|", 13);
    KnowledgeText text = MakeText(withNul);
    EXPECT_EQ(text.Text(), "2|CM");
    // Only the count is left as a complete field, since CM has lost its bar.
    EXPECT_EQ(text.FieldCount(), 1);
}

TEST(KnowledgeNumberTest, ReadsALeadingDecimalNumber) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Reading stops at the first character that is no digit, and text without a leading number
    // gives 0. Huge values are held at 1000000 rather than overflowing.
    const Case cases[] = {{"45", 45},   {"700", 700}, {"007", 7}, {"", 0},  {"x1", 0},
                          {"12ab", 12}, {"-5", -5},   {"+8", 8},  {"-", 0}, {"99999999999999", 1000000}};
    for (const Case& c : cases)
        EXPECT_EQ(KnowledgeNumber(c.text), c.value) << c.text;
}

TEST(KnowledgeChordCodeTest, AcceptsTheTwelveRootsAndTheKnownLetters) {
    // B4Cd and bodS pass here although the quality list in the lint test does not have them, so
    // the composer accepts more than the shipped files may use.
    for (const char* good : {"CMPS", "dmds", "B4Cd", "bodS", "gMPd", "AmPs", "eMdS"})
        EXPECT_TRUE(IsKnowledgeChordCode(good)) << good;
    // The last one starts with a byte that is negative where char is signed, which must not be
    // used as an index.
    for (const char* bad : {"cMPS", "NoCd", "HMPS", "CXPS", "CMXS", "CMPx", "CMP", "", "\xffMPs"})
        EXPECT_FALSE(IsKnowledgeChordCode(bad)) << bad;
}

} // namespace
} // namespace zep
