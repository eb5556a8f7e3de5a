/*
 * Checks a text search with several alternatives and the Base64 body of a mail part. Both run from
 * tables of inputs and exact results, with empty input among them.
 */
#include "music/common/TextHelpers.h"
#include "music/common/MailText.h"

#include <gtest/gtest.h>

#include <string>

namespace zep {

TEST(TextHelpersTest, MatchPatternList) {
    struct Case {
        const char* text;
        const char* pattern;
        int expected;
    };
    // A star separates alternatives, and one match anywhere in the text is enough. An empty
    // pattern matches any text that is not empty, but the empty end after "smf*" does not count as
    // an alternative.
    const Case cases[] = {
        {"Piano 88B", "88B", 1},
        {"Piano", "88B", 0},
        {"tune.mid", "mid*smf", 1},
        {"tune.smf", "mid*smf", 1},
        {"tune.kar", "mid*smf*", 0},
        {"abc", "**", 1},
        {"abc", "", 1},
        {"abc", "*abc", 1},
        {"", "", 0},
        {"", "a", 0},
        {"ab", "abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchPatternList(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
}

TEST(TextHelpersTest, EncodeBase64ForMail) {
    struct Case {
        std::string bytes;
        std::string body;
    };
    const Case cases[] = {
        {"", ""},       {"abc", "YWJj"},      {"a", "YQ=="},
        {"ab", "YWI="}, {"abcd", "YWJjZA=="}, {"\xFB\xFF\xFE", "+//+"},
    };
    for (const auto& c : cases) {
        std::string text =
            EncodeBase64ForMail(std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        EXPECT_EQ(text, "--B:M\r\n" + c.body);
    }
    const uint8_t abc[] = {'a', 'b', 'c'};
    // The boundary line takes 7 characters and three bytes become 4 more, which makes 11.
    EXPECT_EQ(EncodeBase64ForMail(abc).size(), 11u);
    EXPECT_EQ(EncodeBase64ForMail({}).size(), 7u);
}

} // namespace zep
