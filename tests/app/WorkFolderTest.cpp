#include "app/SettingsFile.h"
#include "music/common/AppSettings.h"
#include "support/ScopedVariable.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WorkFolderTest : public test::TuneFixture {
protected:
    WorkFolderTest() { std::ofstream(victim / "diary.txt") << "mine"; }

    // The default work folder of a user whose runtime folder is the given one (none when empty).
    std::string DefaultWorkFolderOf(const std::string& runtime) {
        runtimeVariable.Set(runtime);
        SetDefaultOptions();
        std::string folder(AppSettings.WorkFolderPath());
        // The defaults name the program folder for the tunes, which the other tests of this program
        // write into at the same time: the tunes go to this test's own folder again.
        SetFixedText(AppSettings.OutputFolder, output.Path().string() + "/");
        return folder;
    }
    // A tune composed as a run would compose it, into the work folder.
    void ComposeInto(const std::string& workFolder) {
        SetFixedText(AppSettings.WorkFolder, workFolder);
        UseTestStyle(0);
        ASSERT_EQ(Compose(3), 1);
        EXPECT_TRUE(fs::is_regular_file(fs::path(workFolder) / "temp.mid"));
    }
    void ExpectVictimUntouched() {
        EXPECT_EQ(Contents(victim / "diary.txt"), "mine");
        EXPECT_TRUE(fs::is_symlink(shared / "temp.mid"));
    }

    test::TempFolder shared;
    test::TempFolder victim;
    test::ScopedVariable temporaryVariable{"TMPDIR", shared.Path().string()};
    test::ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", ""};
};

TEST_F(WorkFolderTest, ItIsTheUsersOwnInTheTemporaryFolderWithOrWithoutARuntimeFolder) {
    // The old default wrote "temp.mid" straight into the shared temporary folder.
    fs::create_symlink(victim / "diary.txt", shared / "temp.mid");
    // The runtime folder is held in memory and kept small: the work files of an audio export are not
    // for it.
    test::TempFolder runtime;
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    const std::string own = (shared / ("zep-" + std::to_string(::geteuid()))).string() + "/";
    EXPECT_EQ(DefaultWorkFolderOf(""), own);
    const std::string folder = DefaultWorkFolderOf(runtime.Path().string());
    EXPECT_EQ(folder, own);
    EXPECT_TRUE(fs::is_empty(runtime.Path()));
    ComposeInto(folder);
    ExpectVictimUntouched();
}

TEST_F(WorkFolderTest, WithoutARuntimeFolderAFolderPlantedAtTheUsersNameIsNotEntered) {
    fs::create_symlink(victim / "diary.txt", shared / "temp.mid");
    const std::string own = "zep-" + std::to_string(::geteuid());
    fs::create_directory_symlink(victim.Path(), shared / own);
    const std::string folder = DefaultWorkFolderOf("");
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), shared.Path());
    EXPECT_TRUE(fs::path(folder).parent_path().filename().string().starts_with(own + "-"));
    struct stat info {};
    ASSERT_EQ(::lstat(fs::path(folder).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ComposeInto(folder);
    ExpectVictimUntouched();
    EXPECT_EQ(std::distance(fs::directory_iterator(victim.Path()), fs::directory_iterator()), 1);
}

// A temporary folder that takes no folder of the user's, or where its name would not fit the setting,
// gives way to the system's: the user's own folder there, never the shared folder itself.
TEST_F(WorkFolderTest, WhereTheTemporaryFolderServesNotItIsTheUsersOwnInTheSystemsNeverTheSharedOne) {
    test::TempFolder system;
    std::ofstream(shared / "a file") << "no folder";
    fs::path deep = shared.Path();
    while (deep.string().size() < 260)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (const fs::path& temporary : {shared / "a file", deep}) {
        SCOPED_TRACE(temporary);
        UserPlaces user;
        user.temporaryFolder = temporary;
        const std::string folder = DefaultWorkFolderText(user, system.Path());
        EXPECT_EQ(folder, (system / own).string() + "/");
        struct stat info {};
        ASSERT_EQ(::lstat((system / own).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // Not even there: the name of the user's own all the same, which a run finds wanting.
    std::ofstream(system / "a file") << "no folder";
    UserPlaces user;
    user.temporaryFolder = shared / "a file";
    EXPECT_EQ(DefaultWorkFolderText(user, system / "a file"), (system / "a file" / own).string() + "/");
}

} // namespace
} // namespace zep
