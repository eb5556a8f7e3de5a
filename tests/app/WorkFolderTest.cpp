#include "app/SettingsFile.h"
#include "music/common/AppSettings.h"
#include "support/ScopedVariable.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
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

// The system's folder has the checks of the first choice: a name there that is a link, a file, or a
// folder of someone else's, is never entered; a stand-in of the user's own takes its place.
TEST_F(WorkFolderTest, TheFallbackInTheSystemsTemporaryFolderHasTheChecksOfTheFirstChoice) {
    const bool root = ::geteuid() == 0;
    const std::string own = "zep-" + std::to_string(::geteuid());
    std::ofstream(shared / "a file") << "no folder";
    UserPlaces user;
    user.temporaryFolder = shared / "a file";
    const struct {
        const char* name;
        std::function<void(const fs::path& usual)> plant;
        bool standIn;
        bool runnable = true;
    } cases[] = {
        {"nothing there", [](const fs::path&) {}, false},
        {"the user's own, open to others",
         [](const fs::path& usual) {
             fs::create_directory(usual);
             fs::permissions(usual, fs::perms::all);
         },
         false},
        {"a link", [this](const fs::path& usual) { fs::create_directory_symlink(victim.Path(), usual); },
         true},
        {"a file", [](const fs::path& usual) { std::ofstream(usual) << "planted"; }, true},
        {"another user's folder open to all",
         [](const fs::path& usual) {
             fs::create_directory(usual);
             fs::permissions(usual, fs::perms::all);
             ASSERT_EQ(::chown(usual.c_str(), 65534, 65534), 0);
         },
         true, root},
    };
    for (const auto& c : cases) {
        // Only root can give a folder to someone else.
        if (!c.runnable)
            continue;
        SCOPED_TRACE(c.name);
        test::TempFolder system;
        c.plant(system / own);
        const fs::path folder = fs::path(DefaultWorkFolderText(user, system.Path())).parent_path();
        EXPECT_EQ(folder.parent_path(), system.Path());
        if (c.standIn)
            EXPECT_TRUE(folder.filename().string().starts_with(own + "-"));
        else
            EXPECT_EQ(folder.filename(), own);
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // Where no folder can be made there either (only root can make any), never the name that is taken:
    // the stand-in's name, at which nothing stands, which a run finds missing.
    if (!root) {
        test::TempFolder system;
        fs::create_directory_symlink(victim.Path(), system / own);
        fs::permissions(system.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(DefaultWorkFolderText(user, system.Path()), (system / (own + "-XXXXXX")).string() + "/");
        fs::permissions(system.Path(), fs::perms::owner_all);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(victim.Path()), fs::directory_iterator()), 1);
}

// The folder's text with its separator fills the settings field (255 bytes and its end) at most: a
// temporary folder whose work folder fits is used, one longer by a byte gives way to the system's and
// is left as it was, with no folder of the user's made in it.
TEST_F(WorkFolderTest, ATemporaryFolderWhoseWorkFolderJustFitsIsUsedAndALongerOneIsLeftAsItWas) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    constexpr size_t kField = 255;
    // A folder in the shared one whose path is `length` bytes long.
    auto folderOfLength = [this](size_t length) {
        fs::path folder = shared.Path();
        while (length - folder.string().size() > 102)
            folder /= std::string(100, 'd');
        folder /= std::string(length - folder.string().size() - 1, 'e');
        fs::create_directories(folder);
        return folder;
    };
    for (const bool taken : {false, true}) {
        // The stand-in's name is longer by "-XXXXXX".
        const size_t name = own.size() + (taken ? 7 : 0);
        for (const size_t over : {0, 1}) {
            SCOPED_TRACE(std::string(taken ? "the usual name taken, " : "") + (over ? "too long" : "fits"));
            test::TempFolder system;
            const fs::path temporary = folderOfLength(kField + over - 2 - name);
            if (taken)
                std::ofstream(temporary / own) << "planted";
            UserPlaces user;
            user.temporaryFolder = temporary;
            const std::string folder = DefaultWorkFolderText(user, system.Path());
            if (over == 0) {
                EXPECT_EQ(folder.size(), kField);
                EXPECT_EQ(fs::path(folder).parent_path().parent_path(), temporary);
                EXPECT_TRUE(fs::is_directory(folder));
            } else {
                EXPECT_EQ(folder, (system / own).string() + "/");
                EXPECT_EQ(std::distance(fs::directory_iterator(temporary), fs::directory_iterator()),
                          taken ? 1 : 0);
            }
        }
    }
}

// The program's own default, from its environment: with the temporary folder unusable, the user's own
// folder in /tmp, never the temporary folder again.
TEST_F(WorkFolderTest, WithTheTemporaryFolderUnusableTheProgramsDefaultIsTheUsersOwnInTmp) {
    fs::path deep = shared.Path();
    while (deep.string().size() < 260)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    temporaryVariable.Set(deep.string());
    const fs::path folder = fs::path(DefaultWorkFolderText()).parent_path();
    EXPECT_EQ(folder.parent_path(), "/tmp");
    EXPECT_TRUE(folder.filename().string().starts_with("zep-" + std::to_string(::geteuid())));
    EXPECT_TRUE(fs::is_empty(deep));
}

} // namespace
} // namespace zep
