/*
 * Checks which configuration, document and data folders come out of a UserPlaces that each case
 * fills by hand. An absolute XDG value wins; an empty or a relative one gives way to the usual
 * folder under the home, and with no home either the result is an empty path.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

TEST(UserFoldersTest, TheConfigurationAndDocumentFoldersFollowTheEnvironment) {
    const struct {
        const char* configHome;
        const char* home;
        const char* config;
        const char* documents;
    } cases[] = {
        {"/xdg", "/home/a", "/xdg/zep", "/home/a/ZEP"},
        {"", "/home/a", "/home/a/.config/zep", "/home/a/ZEP"},
        {"relative", "/home/a", "/home/a/.config/zep", "/home/a/ZEP"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        UserPlaces places;
        places.configHome = c.configHome;
        places.home = c.home;
        EXPECT_EQ(UserConfigFolder(places), fs::path(c.config)) << c.configHome << " " << c.home;
        EXPECT_EQ(UserDocumentFolder(places), fs::path(c.documents)) << c.home;
    }
}

// The home matters only as the fallback: "/xdg-data" with an empty home still gives
// "/xdg-data/zep", while two empty values give an empty path.
TEST(UserFoldersTest, TheDataFolderFollowsTheEnvironment) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* data;
    } cases[] = {
        {"/xdg-data", "/home/a", "/xdg-data/zep"},
        {"", "/home/a", "/home/a/.local/share/zep"},
        {"relative", "/home/a", "/home/a/.local/share/zep"},
        {"/xdg-data", "", "/xdg-data/zep"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        UserPlaces places;
        places.dataHome = c.dataHome;
        places.home = c.home;
        EXPECT_EQ(UserDataFolder(places), fs::path(c.data)) << c.dataHome << " " << c.home;
    }
}

} // namespace
} // namespace zep
