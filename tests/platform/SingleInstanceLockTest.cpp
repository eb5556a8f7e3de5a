#include "platform/SingleInstanceLock.h"

#include "support/ChildProcess.h"
#include "support/OtherUser.h"
#include "support/ScopedVariable.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

using Result = SingleInstanceLock::Result;

// Nobody: the ordinary user a test run as root takes the lock as, and the other user whose files a
// root test plants.
constexpr uid_t kOrdinaryUser = test::kNobody;
constexpr char kAsOrdinaryUser[] = "as the ordinary user";

std::string SystemLockName() {
    return "ZEPInstance-" + std::to_string(::geteuid());
}

bool IsRegularFileOfTheUsers(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

void GiveToTheOrdinaryUser(const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

TEST(SingleInstanceLockTest, OneHolderAtATime) {
    test::TempFolder folder;
    SingleInstanceLock first;
    SingleInstanceLock second;
    EXPECT_EQ(first.TryLock(folder / "ZEPInstance"), Result::Acquired);
    EXPECT_EQ(second.TryLock(folder / "ZEPInstance"), Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Problem(), "");
    first.Release();
    EXPECT_EQ(second.TryLock(folder / "ZEPInstance"), Result::Acquired);
}

TEST(SingleInstanceLockTest, AKilledHolderLeavesTheLockFree) {
    if (const std::string lockPath = test::ChildRole(); !lockPath.empty()) {
        // The holder: takes the lock and keeps it until it is killed.
        SingleInstanceLock held;
        if (held.TryLock(lockPath) != Result::Acquired)
            ::_exit(1);
        std::puts("holder has the lock");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    test::TempFolder folder;
    test::ChildProcess holder = test::ChildProcess::OfThisTest((folder / "ZEPInstance").string());
    ASSERT_TRUE(holder.WaitForOutput("holder has the lock")) << holder.Wait().Describe();
    SingleInstanceLock lock;
    EXPECT_EQ(lock.TryLock(folder / "ZEPInstance"), Result::HeldElsewhere);
    holder.Send(SIGKILL);
    EXPECT_EQ(holder.Wait().signal, SIGKILL);
    EXPECT_EQ(lock.TryLock(folder / "ZEPInstance"), Result::Acquired);
}

// What the user is told when the program runs without the lock: the file and why.
void ExpectUnavailableBecause(const fs::path& lockFile, const std::string& reason) {
    SingleInstanceLock lock;
    EXPECT_EQ(lock.TryLock(lockFile), Result::Unavailable);
    EXPECT_EQ(lock.Problem(), "cannot open the lock file " + lockFile.string() + ": " + reason);
}

TEST(SingleInstanceLockTest, AnUnavailableLockFileIsNamedWithTheReason) {
    test::TempFolder folder;
    std::ofstream(folder / "mine") << "kept";
    fs::create_symlink(folder / "mine", folder / "link");
    fs::create_directory(folder / "folder");
    ExpectUnavailableBecause(folder / "missing" / "ZEPInstance", "No such file or directory");
    ExpectUnavailableBecause(folder / "link", "it is a link");
    ExpectUnavailableBecause(folder / "folder", "it is no plain file");
    std::string kept;
    std::ifstream(folder / "mine") >> kept;
    EXPECT_EQ(kept, "kept");
}

// Another user's file, which could be held to keep every start out: opened, as root opens any file,
// or refused to an ordinary user, it is named as theirs.
TEST(SingleInstanceLockTest, AnotherUsersLockFileIsNamedAsTheirs) {
    // A file of root's that no ordinary user may write, on every system.
    const fs::path rootsFile = "/etc/passwd";
    const auto asOrdinaryUser = [&] {
        struct stat info {};
        ASSERT_EQ(::stat(rootsFile.c_str(), &info), 0);
        ASSERT_EQ(info.st_uid, 0u);
        ExpectUnavailableBecause(rootsFile, "it belongs to another user (uid 0)");
    };
    if (test::ChildRole() == kAsOrdinaryUser) {
        ASSERT_TRUE(test::DropToNobody());
        asOrdinaryUser();
        return;
    }
    if (::geteuid() != 0) {
        asOrdinaryUser();
        return;
    }
    test::TempFolder folder;
    const fs::path planted = folder / SystemLockName();
    std::ofstream(planted) << "";
    GiveToTheOrdinaryUser(planted, 0666);
    ExpectUnavailableBecause(planted,
                             "it belongs to another user (uid " + std::to_string(kOrdinaryUser) + ")");
    const test::ChildEnd end = test::ChildProcess::OfThisTest(kAsOrdinaryUser).Wait();
    EXPECT_TRUE(end.exited && end.status == 0 && end.output.find("[  PASSED  ] 1 test.") != std::string::npos)
        << end.Describe();
}

// Every copy of the user takes the same lock file whatever its login gave it, with a runtime folder or
// without, whatever its TMPDIR: the configuration folder, else the user's name in the system's
// temporary folder. A configuration folder that another user may write or take away (a folder above
// it lets them rename it), or a lock name there that is no file of the user's, is passed over.
TEST(SingleInstanceLockTest, EveryCopyTakesTheSameLockFileWithOrWithoutARuntimeFolder) {
    const auto modeOf = [](const fs::path& folder, fs::perms mode) {
        return [=](UserPlaces& places) {
            fs::create_directories(fs::path(places.home) / folder);
            fs::permissions(fs::path(places.home) / folder, mode);
        };
    };
    const fs::perms openToItsGroup = fs::perms::owner_all | fs::perms::group_all;
    struct Case {
        const char* name;
        std::function<void(UserPlaces& places)> prepare;
        bool inTheConfigurationFolder;
    };
    const Case cases[] = {
        {"as it is made", [](UserPlaces&) {}, true},
        {"a configuration folder that cannot be made",
         [](UserPlaces& places) { std::ofstream(places.configHome) << "no folder"; }, false},
        {"a configuration folder that others may write", modeOf("config/zep", fs::perms::all), false},
        {"a configuration folder open to its group", modeOf("config/zep", openToItsGroup), false},
        {"a folder above it open to its group", modeOf("config", openToItsGroup), false},
        {"a folder above it open to all where only owners remove",
         modeOf("config", fs::perms::all | fs::perms::sticky_bit), true},
        {"a folder above it reached through a link in a folder open to its group",
         [](UserPlaces& places) {
             fs::create_directories(places.home + "/shared/real");
             fs::permissions(places.home + "/shared", openToItsGroup);
             fs::create_directory_symlink(places.home + "/shared/real", places.home + "/shared/link");
             places.configHome = places.home + "/shared/link";
         },
         false},
        {"a link at the lock file's name",
         [](UserPlaces& places) {
             fs::create_directories(UserConfigFolder(places));
             std::ofstream(places.home + "/mine") << "kept";
             fs::create_symlink(places.home + "/mine", UserConfigFolder(places) / "ZEPInstance");
         },
         false},
        {"no configuration home nor home", [](UserPlaces& places) { places.configHome = places.home = ""; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder runtime, home, system, temporary, otherTemporary;
        fs::permissions(runtime.Path(), fs::perms::owner_all);
        UserPlaces places;
        places.home = home.Path().string();
        places.configHome = (home / "config").string();
        c.prepare(places);
        // A desktop's copy, then one of su or cron.
        places.runtimeFolder = runtime.Path().string();
        places.temporaryFolder = temporary.Path();
        const fs::path chosen = InstanceLockPath(places, system.Path());
        places.runtimeFolder = "";
        places.temporaryFolder = otherTemporary.Path();
        EXPECT_EQ(InstanceLockPath(places, system.Path()), chosen);
        const fs::path expected =
            c.inTheConfigurationFolder ? UserConfigFolder(places) / "ZEPInstance" : system / SystemLockName();
        EXPECT_EQ(chosen, expected);
        if (c.inTheConfigurationFolder) {
            EXPECT_EQ(fs::status(chosen.parent_path()).permissions(), fs::perms::owner_all);
        }
        SingleInstanceLock lock;
        EXPECT_EQ(lock.TryLock(chosen), Result::Acquired) << lock.Problem();
        EXPECT_TRUE(IsRegularFileOfTheUsers(chosen));
        EXPECT_TRUE(fs::is_empty(runtime.Path()) && fs::is_empty(temporary.Path()) &&
                    fs::is_empty(otherTemporary.Path()));
    }
}

// A runtime folder or configuration folder of someone else's (root run with another user's HOME) is
// passed over, and nothing is made in it.
TEST(SingleInstanceLockTest, AnotherUsersFoldersArePassedOverAndLeftAsTheyAre) {
    test::TempFolder runtime, configHome, system;
    UserPlaces places;
    if (::geteuid() == 0) {
        GiveToTheOrdinaryUser(runtime.Path(), 0700);
        GiveToTheOrdinaryUser(configHome.Path(), 0755);
        places.runtimeFolder = runtime.Path().string();
        places.configHome = configHome.Path().string();
    } else {
        // The root folder is root's for an ordinary user, and can take nothing from it.
        places.runtimeFolder = places.configHome = "/";
    }
    EXPECT_EQ(InstanceLockPath(places, system.Path()), system / SystemLockName());
    EXPECT_TRUE(fs::is_empty(runtime.Path()));
    EXPECT_TRUE(fs::is_empty(configHome.Path()));
}

// The program's own lock file, from its environment: neither TMPDIR nor the runtime folder has a say.
TEST(SingleInstanceLockTest, TheProgramsLockFileFollowsNeitherTheTemporaryNorTheRuntimeFolder) {
    test::TempFolder temporary, otherTemporary, runtime, configHome;
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    test::ScopedVariable temporaryVariable("TMPDIR", temporary.Path().string());
    test::ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", "");
    test::ScopedVariable configVariable("XDG_CONFIG_HOME", configHome.Path().string());
    const fs::path expected = configHome / "zep" / "ZEPInstance";
    EXPECT_EQ(DefaultInstanceLockPath(), expected);
    temporaryVariable.Set(otherTemporary.Path().string());
    EXPECT_EQ(DefaultInstanceLockPath(), expected);
    runtimeVariable.Set(runtime.Path().string());
    EXPECT_EQ(DefaultInstanceLockPath(), expected);
    EXPECT_TRUE(fs::is_empty(runtime.Path()));
}

} // namespace
} // namespace zep
