#include "music/common/Cp932Text.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(Cp932TextTest, ConvertsBothWaysAndReplacesWhatThePageCannotHold)
{
    struct Case {
        std::string utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"Untitled", "Untitled"},
        {"\\~", "\\~"},                                   // CP932 keeps ASCII's backslash and tilde
        {"\xE9\x9F\xB3\xE8\x89\xB2", "\x89\xB9\x90\x46"}, // 音色
        {"a\xF0\x9F\x8E\xB5" "b", "a?b"},                // an emoji has no code in the page
        {"x\xFFy", "x?y"},                                // not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932FromUtf8(c.utf8), c.cp932) << c.utf8;
    }
    EXPECT_EQ(Utf8FromCp932("\x89\xB9\x90\x46"), "\xE9\x9F\xB3\xE8\x89\xB2");
    EXPECT_EQ(Utf8FromCp932("ab\x81"), "ab?"); // a lead byte with nothing after it
}

TEST(Cp932TextTest, APrefixNeverCutsATwoByteCharacter)
{
    const std::string text = "A\x89\xB9\x90\x46"; // A音色
    EXPECT_EQ(Cp932Prefix(text, 5), text);
    EXPECT_EQ(Cp932Prefix(text, 4), "A\x89\xB9");
    EXPECT_EQ(Cp932Prefix(text, 2), "A");
    EXPECT_EQ(Cp932Prefix(text, 0), "");
    EXPECT_EQ(Cp932Prefix("\x89", 5), ""); // a lone lead byte at the end is not a character
}

// UTF-8 text cut to a byte budget, counted in its own bytes or in those of its code page 932 form:
// 音 is three bytes here and two there, the half-width ｱ three and one, an emoji four and one '?'.
TEST(Cp932TextTest, Utf8PrefixesCutBetweenCharactersForEitherCount)
{
    const std::string text = "A\xE9\x9F\xB3\xEF\xBD\xB1\xF0\x9F\x8E\xB5" "b"; // A音ｱ🎵b
    struct Case {
        size_t maxBytes;
        size_t utf8Kept;  // bytes kept when the budget counts UTF-8 bytes
        size_t cp932Kept; // bytes kept when it counts code page 932 bytes
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 4}, {4, 4, 7}, {5, 4, 11}, {6, 4, 12}, {7, 7, 12}, {11, 11, 12},
        {12, 12, 12}, {100, 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8Prefix(text, c.maxBytes), text.substr(0, c.utf8Kept)) << c.maxBytes;
        EXPECT_EQ(Utf8PrefixForCp932(text, c.maxBytes), text.substr(0, c.cp932Kept)) << c.maxBytes;
    }
    // A stray byte is one character of its own.
    EXPECT_EQ(Utf8Prefix("x\xFFy", 2), "x\xFF");
    EXPECT_EQ(Utf8PrefixForCp932("\xE9\x9F", 1), "\xE9\x9F");
}

} // namespace
} // namespace zep
