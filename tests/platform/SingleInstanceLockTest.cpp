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

// Every copy of the user takes the same lock file whatever its TMPDIR: the runtime folder, else the
// configuration folder, else the user's name in the system's temporary folder. A folder of the user's
// that others may write, or a lock name there that is no file of the user's, is passed over.
TEST(SingleInstanceLockTest, EveryCopyTakesTheSameLockFileWhateverItsTemporaryFolder) {
    enum Place { Runtime, Config, System };
    struct Case {
        const char* name;
        bool withRuntime;
        std::function<void(const fs::path& runtime, UserPlaces& places)> prepare;
        Place expected;
    };
    const auto none = [](const fs::path&, UserPlaces&) {};
    const Case cases[] = {
        {"the runtime folder", true, none, Runtime},
        {"no runtime folder", false, none, Config},
        {"a runtime folder that is a file", true,
         [](const fs::path& runtime, UserPlaces&) {
             fs::remove(runtime);
             std::ofstream(runtime) << "no folder";
         },
         Config},
        {"a runtime folder that others may write", true,
         [](const fs::path& runtime, UserPlaces&) { fs::permissions(runtime, fs::perms::all); }, Config},
        {"a configuration folder that cannot be made", false,
         [](const fs::path&, UserPlaces& places) { std::ofstream(places.configHome) << "no folder"; },
         System},
        {"a configuration folder that others may write", false,
         [](const fs::path&, UserPlaces& places) {
             fs::create_directories(UserConfigFolder(places));
             fs::permissions(UserConfigFolder(places), fs::perms::all);
         },
         System},
        {"a link at the configuration folder's name", false,
         [](const fs::path&, UserPlaces& places) {
             fs::create_directories(UserConfigFolder(places));
             std::ofstream(places.home + "/mine") << "kept";
             fs::create_symlink(places.home + "/mine", UserConfigFolder(places) / "ZEPInstance");
         },
         System},
        {"no configuration home nor home", false,
         [](const fs::path&, UserPlaces& places) { places.configHome = places.home = ""; }, System},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder runtime, home, system, temporary, otherTemporary;
        fs::permissions(runtime.Path(), fs::perms::owner_all);
        UserPlaces places;
        places.runtimeFolder = c.withRuntime ? runtime.Path().string() : std::string();
        places.home = home.Path().string();
        places.configHome = (home / "config").string();
        c.prepare(runtime.Path(), places);
        places.temporaryFolder = temporary.Path();
        const fs::path chosen = InstanceLockPath(places, system.Path());
        places.temporaryFolder = otherTemporary.Path();
        EXPECT_EQ(InstanceLockPath(places, system.Path()), chosen);
        const fs::path expected = c.expected == Runtime  ? runtime / "ZEPInstance"
                                  : c.expected == Config ? UserConfigFolder(places) / "ZEPInstance"
                                                         : system / SystemLockName();
        EXPECT_EQ(chosen, expected);
        if (c.expected == Config) {
            EXPECT_EQ(fs::status(chosen.parent_path()).permissions(), fs::perms::owner_all);
        }
        SingleInstanceLock lock;
        EXPECT_EQ(lock.TryLock(chosen), Result::Acquired) << lock.Problem();
        EXPECT_TRUE(IsRegularFileOfTheUsers(chosen));
        EXPECT_TRUE(fs::is_empty(temporary.Path()) && fs::is_empty(otherTemporary.Path()));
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

// The program's own lock file, from its environment: TMPDIR has no say.
TEST(SingleInstanceLockTest, TheProgramsLockFileDoesNotFollowTheTemporaryFolder) {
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
    EXPECT_EQ(DefaultInstanceLockPath(), runtime / "ZEPInstance");
}

} // namespace
} // namespace zep
