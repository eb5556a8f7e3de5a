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

} // namespace
} // namespace zep
