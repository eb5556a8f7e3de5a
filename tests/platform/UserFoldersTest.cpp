#include "platform/UserFolders.h"

#include "support/FolderNames.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

bool IsPrivateFolder(const fs::path& path) {
    const mode_t mode = ModeOf(path);
    return S_ISDIR(mode) && (mode & 0777) == 0700;
}

UserPlaces PlacesIn(const fs::path& temporary, const std::string& runtime = {}) {
    UserPlaces places;
    places.temporaryFolder = temporary;
    places.runtimeFolder = runtime;
    return places;
}

TEST(UserFoldersTest, ItIsAFolderOfTheUsersInTheTemporaryFolderAndNeverInTheRuntimeFolder) {
    test::TempFolder shared, ownRuntime, openRuntime;
    fs::permissions(ownRuntime.Path(), fs::perms::owner_all);
    fs::permissions(openRuntime.Path(), fs::perms::all);
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (const std::string& runtime : {std::string(), std::string("relative/run"), ownRuntime.Path().string(),
                                       openRuntime.Path().string()}) {
        SCOPED_TRACE(runtime);
        const fs::path folder = PrivateWorkFolder(PlacesIn(shared.Path(), runtime));
        EXPECT_EQ(folder, shared / own);
        EXPECT_TRUE(IsPrivateFolder(folder));
    }
    EXPECT_TRUE(fs::is_empty(ownRuntime.Path()));
    EXPECT_TRUE(fs::is_empty(openRuntime.Path()));
}

// Others could enter it, or the user could not write or enter it (a tool left it 0500).
TEST(UserFoldersTest, OneOfTheUsersOwnOfAnotherModeIsGivenTheUsersAlone) {
    test::TempFolder shared;
    const fs::path own = shared / ("zep-" + std::to_string(::geteuid()));
    ASSERT_TRUE(fs::create_directory(own));
    for (mode_t mode : {0777, 0770, 0707, 0705, 0701, 0750, 0710, 0500, 0300, 0600, 0000}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(own.c_str(), mode), 0);
        EXPECT_EQ(PrivateWorkFolder(PlacesIn(shared.Path())), own);
        EXPECT_TRUE(IsPrivateFolder(own));
    }
}

TEST(UserFoldersTest, ALinkOrAFileAtTheNameIsNeverEntered) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "file");
        test::TempFolder shared, elsewhere;
        if (link)
            fs::create_directory_symlink(elsewhere.Path(), shared / own);
        else {
            std::ofstream(shared / own) << "planted";
        }
        const fs::path folder = PrivateWorkFolder(PlacesIn(shared.Path()));
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.parent_path(), shared.Path());
        EXPECT_NE(folder.filename(), own);
        EXPECT_TRUE(folder.filename().string().starts_with(own + "-"));
        EXPECT_TRUE(IsPrivateFolder(folder));
        EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
        EXPECT_EQ(fs::is_symlink(shared / own), link);
    }
}

TEST(UserFoldersTest, AFreshFolderServesTheWholeProcessAndGoesAtItsEndWhenEmpty) {
    test::TempFolder shared;
    const std::string own = "zep-" + std::to_string(::geteuid());
    std::ofstream(shared / own) << "planted";
    const fs::path fresh = PrivateWorkFolder(PlacesIn(shared.Path()));
    ASSERT_NE(fresh.filename(), own);
    EXPECT_EQ(PrivateWorkFolder(PlacesIn(shared.Path())), fresh);
    EXPECT_EQ(test::FolderNames(shared.Path()), (std::set<std::string>{own, fresh.filename().string()}));
    RemoveEmptyFreshWorkFolders();
    EXPECT_EQ(test::FolderNames(shared.Path()), std::set<std::string>{own});

    // One that still holds a work file stays, as does the folder of the usual name.
    const fs::path kept = PrivateWorkFolder(PlacesIn(shared.Path()));
    std::ofstream(kept / "temp.aiff") << "sound";
    fs::remove(shared / own);
    EXPECT_EQ(PrivateWorkFolder(PlacesIn(shared.Path())), shared / own);
    RemoveEmptyFreshWorkFolders();
    EXPECT_TRUE(fs::is_regular_file(kept / "temp.aiff"));
    EXPECT_TRUE(IsPrivateFolder(shared / own));
}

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
