#include "app/SettingsFile.h"
#include "music/common/AppSettings.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object (unsets it for an empty value).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* was = std::getenv(name))
            was_ = was;
        Set(value);
    }
    ~ScopedVariable() { Set(was_.value_or("")); }
    void Set(const std::string& value) {
        if (value.empty())
            ::unsetenv(name_);
        else
            ::setenv(name_, value.c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> was_;
};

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
    ScopedVariable temporaryVariable{"TMPDIR", shared.Path().string()};
    ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", ""};
};

TEST_F(WorkFolderTest, TwoUsersComposeIntoTheirOwnFoldersAndALinkAtTheOldPathIsNotFollowed) {
    // The old default wrote "temp.mid" straight into the shared temporary folder.
    fs::create_symlink(victim / "diary.txt", shared / "temp.mid");
    test::TempFolder runA, runB;
    fs::permissions(runA.Path(), fs::perms::owner_all);
    fs::permissions(runB.Path(), fs::perms::owner_all);
    const std::string a = DefaultWorkFolderOf(runA.Path().string());
    const std::string b = DefaultWorkFolderOf(runB.Path().string());
    EXPECT_EQ(a, (runA / "zep").string() + "/");
    EXPECT_EQ(b, (runB / "zep").string() + "/");
    ComposeInto(a);
    ComposeInto(b);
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

} // namespace
} // namespace zep
