/*
 * Runs a table of argument lists through SplitCommandLine, then hands the kept list to
 * SinglePathArgument, and checks both results and the number of messages shown. Each case gets a
 * new TestPlatform, so its message count starts from nothing.
 */
#include "app/CommandLine.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zep {
namespace {

TEST(CommandLineTest, ArgumentsAreBoundedAndOnlyOneNonEmptyPathIsConverted) {
    struct Case {
        const char* name;
        std::vector<std::string> given;
        std::vector<std::string> kept;
        std::optional<std::string> path;
        size_t messages;
    };
    std::string longest(259, 'a');
    // "/music/" has 7 characters, so this path has 7 + 253 = 260, one more than the longest
    // argument that is kept.
    std::string tooLong = "/music/" + std::string(253, 'b');
    // Of 300 arguments 256 are kept; the 44 dropped share one message.
    std::vector<std::string> many(300, "x.mid");
    const Case cases[] = {
        {"none", {}, {}, std::nullopt, 0},
        {"one path", {"/music/a song.mid"}, {"/music/a song.mid"}, "/music/a song.mid", 0},
        {"empty", {""}, {""}, std::nullopt, 0},
        {"two", {"a.mid", "b.mid"}, {"a.mid", "b.mid"}, std::nullopt, 0},
        {"longest kept", {longest}, {longest}, longest, 0},
        // Refused, never cut: a cut path would name some other file.
        {"too long", {tooLong}, {""}, std::nullopt, 1},
        {"too long among others", {"a.mid", tooLong, "c.mid"}, {"a.mid", "", "c.mid"}, std::nullopt, 1},
        {"too many", many, std::vector<std::string>(256, "x.mid"), std::nullopt, 1},
    };
    for (const Case& c : cases) {
        test::TestPlatform platform;
        std::vector<std::string> kept = SplitCommandLine(c.given);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(SinglePathArgument(kept), c.path);
        EXPECT_EQ(platform.messages.Count(), c.messages);
    }
}

} // namespace
} // namespace zep
