#include "app/SettingsFile.h"
#include "music/common/AppSettings.h"
#include "music/common/WorkFiles.h"
#include "platform/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/OtherUser.h"
#include "support/ScopedVariable.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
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
    const std::string own = "zep-" + std::to_string(::geteuid());
    std::ofstream(shared / "a file") << "no folder";
    UserPlaces user;
    user.temporaryFolder = shared / "a file";
    const struct {
        const char* name;
        std::function<void(const fs::path& usual)> plant;
        bool standIn;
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
    };
    for (const auto& c : cases) {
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
// folder in the system's, never the temporary folder again.
TEST_F(WorkFolderTest, WithTheTemporaryFolderUnusableTheProgramsDefaultIsTheUsersOwnInTheSystems) {
    test::TempFolder system;
    fs::path deep = shared.Path();
    while (deep.string().size() < 260)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const fs::path own = system / ("zep-" + std::to_string(::geteuid()));
    // One too long for the setting, and one that takes no folder.
    for (const fs::path& temporary : {deep, fs::path("/proc")}) {
        SCOPED_TRACE(temporary);
        temporaryVariable.Set(temporary.string());
        const fs::path folder =
            fs::path(DefaultWorkFolderText(CurrentUserPlaces(), system.Path())).parent_path();
        EXPECT_EQ(folder, own);
        // Made there: the system's folder was tried, not the temporary folder again.
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        fs::remove(own);
    }
    EXPECT_TRUE(fs::is_empty(deep));
}

// The program's part of a case, in the process that runs as its user: the work folder chosen at a start
// whose temporary folder takes none, or the program's own name as a start stored it; then the run's
// check, and the run's files written where it says. What the run would say, or where it wrote.
std::string RunThePrograms(const fs::path& system, bool chosenAtStart) {
    std::string setting = (system / ("zep-" + std::to_string(::geteuid()))).string() + "/";
    if (chosenAtStart) {
        UserPlaces user;
        user.temporaryFolder = system / "gone";
        setting = DefaultWorkFolderText(user, system);
    }
    const WorkFolderUse use = CheckWorkFolder(setting, kRunWorkFiles);
    if (!use.Ok())
        return use.Message();
    const uint8_t tune[] = {'M', 'T', 'h', 'd'};
    for (std::string_view name : kRunWorkFiles)
        if (!ReplaceFileAtomically(use.folder / name, tune))
            return "could not write " + std::string(name);
    return "wrote in " + use.folder.string();
}

// Another user's folders at the program's names: the usual one, and the stand-in's name as a pattern.
void PlantFoldersOfTheProgram(const fs::path& system, uid_t programsUser) {
    const std::string own = "zep-" + std::to_string(programsUser);
    for (const std::string& name : {own, own + "-XXXXXX"}) {
        fs::create_directory(system / name);
        fs::permissions(system / name, fs::perms::all);
    }
}

// Another user put folders at both of the program's names first, open to all. The program enters
// neither: it works in a stand-in of its own beside them, or, where it can make none, its run says
// why and writes nothing. As root, one side is a child that drops to nobody: root as the other user
// of nobody's program, and nobody as the other user of root's.
TEST_F(WorkFolderTest, AnotherUsersFoldersAtTheProgramsNamesAreNeverEnteredAndTheRunSaysWhy) {
    if (const std::string role = test::ChildRole(); !role.empty()) {
        std::istringstream read(role);
        std::string part, system;
        int chosenAtStart = 0;
        read >> part >> chosenAtStart >> std::ws;
        std::getline(read, system);
        if (!test::DropToNobody()) {
            test::PrintChildAnswer("cannot become nobody");
            ::_exit(1);
        }
        if (part == "plant") {
            PlantFoldersOfTheProgram(system, 0);
            test::PrintChildAnswer("planted");
        } else {
            test::PrintChildAnswer(RunThePrograms(system, chosenAtStart));
        }
        ::_exit(0);
    }
    const auto inChild = [](const std::string& part, bool chosenAtStart, const fs::path& system) {
        return test::ChildAnswer(
            test::ChildProcess::OfThisTest(part + " " + std::to_string(chosenAtStart) + " " + system.string())
                .Wait());
    };
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        bool nobodysProgram; // else the program runs as this test's user, and nobody is the other
        mode_t systemMode;   // of the system's temporary folder, this test's user's
        bool made;           // a stand-in of the program's user's can be made there
    } cases[] = {
        {"this user's program, nobody's folders, in a folder as /tmp", false, 01777, true},
        {"nobody's program, this user's folders, in a folder as /tmp", true, 01777, true},
        {"nobody's program, this user's folders, in a folder closed to nobody", true, 0755, false},
    };
    int notRun = 0;
    for (const bool chosenAtStart : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (chosenAtStart ? ", chosen at the start" : ", as stored"));
            // Only root can be, or make, another user.
            if (!root) {
                ++notRun;
                continue;
            }
            test::FolderEveryUserReaches system(c.systemMode);
            ASSERT_FALSE(system.Path().empty());
            const uid_t programsUser = c.nobodysProgram ? test::kNobody : 0;
            std::string said;
            if (c.nobodysProgram) {
                PlantFoldersOfTheProgram(system.Path(), programsUser);
                said = inChild("program", chosenAtStart, system.Path());
            } else {
                ASSERT_EQ(inChild("plant", chosenAtStart, system.Path()), "planted");
                said = RunThePrograms(system.Path(), chosenAtStart);
            }
            const std::string own = "zep-" + std::to_string(programsUser);
            for (const std::string& planted : {own, own + "-XXXXXX"})
                EXPECT_TRUE(fs::is_empty(system / planted)) << planted;
            if (c.made) {
                ASSERT_TRUE(said.starts_with("wrote in ")) << said;
                const fs::path folder = said.substr(std::strlen("wrote in "));
                EXPECT_EQ(folder.parent_path(), system.Path());
                EXPECT_TRUE(folder.filename().string().starts_with(own + "-")) << folder;
                struct stat info {};
                ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
                EXPECT_TRUE(S_ISDIR(info.st_mode));
                EXPECT_EQ(info.st_uid, programsUser);
                EXPECT_EQ(info.st_mode & 0777, 0700u);
            } else {
                EXPECT_NE(said.find(std::strerror(EACCES)), std::string::npos) << said;
                EXPECT_NE(said.find(system.Path().string()), std::string::npos) << said;
                EXPECT_EQ(said.find(std::strerror(ENOENT)), std::string::npos) << said;
            }
        }
    }
    if (notRun > 0)
        GTEST_SKIP() << notRun << " cases need another user, which only root can make or become";
}

// Where no folder of the user's can be made in the system's temporary folder either, the run says the
// cause the system gave, about the folder it was made in: never a made-up name.
TEST_F(WorkFolderTest, WhereNoneCanBeMadeTheRunSaysTheCauseOfTheSystem) {
    if (const std::string system = test::ChildRole(); !system.empty()) {
        if (::geteuid() == 0 && !test::DropToNobody())
            ::_exit(1);
        test::PrintChildAnswer(RunThePrograms(system, true));
        ::_exit(0);
    }
    // As root, in a child that drops to nobody: root may make a folder anywhere.
    test::FolderEveryUserReaches system(0555);
    ASSERT_FALSE(system.Path().empty());
    // The folder it was to be made in, not the name it was to have there.
    EXPECT_EQ(test::ChildAnswer(test::ChildProcess::OfThisTest(system.Path().string()).Wait()),
              "No work folder of the user's own can be made: " + std::string(std::strerror(EACCES)) +
                  ".\n\n" + system.Path().string() + "/");
    EXPECT_TRUE(fs::is_empty(system.Path()));
}

} // namespace
} // namespace zep
