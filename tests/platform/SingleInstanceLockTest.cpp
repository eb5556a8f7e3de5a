#include "platform/SingleInstanceLock.h"

#include "support/ChildProcess.h"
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

std::string OwnLockName() {
    return "ZEPInstance-" + std::to_string(::geteuid());
}

bool IsRegularFileOfTheUsers(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

TEST(SingleInstanceLockTest, OneHolderAtATime) {
    test::TempFolder folder;
    SingleInstanceLock first;
    SingleInstanceLock second;
    EXPECT_EQ(first.TryLock(folder / "ZEPInstance"), Result::Acquired);
    EXPECT_EQ(second.TryLock(folder / "ZEPInstance"), Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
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

TEST(SingleInstanceLockTest, ALockFileThatCannotBeMadeIsUnavailable) {
    test::TempFolder folder;
    SingleInstanceLock lock;
    EXPECT_EQ(lock.TryLock(folder / "missing" / "ZEPInstance"), Result::Unavailable);
}

// As the work folder falls back: the runtime folder, else the temporary folder, else the system's. A
// place whose lock file cannot be made, or is a link or someone else's (who could hold it to keep
// every start out), is passed over.
TEST(SingleInstanceLockTest, TheLockFileFallsBackAsTheWorkFolderDoes) {
    const bool root = ::geteuid() == 0;
    enum Place { Runtime, Temporary, System };
    struct Case {
        const char* name;
        bool withRuntime;
        std::function<void(const fs::path& runtime, const fs::path& temporary)> prepare;
        Place expected;
        bool runnable = true;
    };
    const Case cases[] = {
        {"the runtime folder", true, [](const fs::path&, const fs::path&) {}, Runtime},
        {"no runtime folder", false, [](const fs::path&, const fs::path&) {}, Temporary},
        {"a runtime folder that is a file", true,
         [](const fs::path& runtime, const fs::path&) {
             fs::remove(runtime);
             std::ofstream(runtime) << "no folder";
         },
         Temporary},
        {"a folder at the name", false,
         [](const fs::path&, const fs::path& temporary) { fs::create_directory(temporary / OwnLockName()); },
         System},
        {"a link at the name", false,
         [](const fs::path&, const fs::path& temporary) {
             std::ofstream(temporary / "mine") << "kept";
             fs::create_symlink(temporary / "mine", temporary / OwnLockName());
         },
         System},
        {"another user's file that all may write", false,
         [](const fs::path&, const fs::path& temporary) {
             const fs::path planted = temporary / OwnLockName();
             std::ofstream(planted) << "";
             ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
             ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
         },
         System, root},
        {"a temporary folder that takes no files", false,
         [](const fs::path&, const fs::path& temporary) { ASSERT_EQ(::chmod(temporary.c_str(), 0500), 0); },
         System, !root},
    };
    for (const Case& c : cases) {
        // Each user runs the cases its rights can set up.
        if (!c.runnable)
            continue;
        SCOPED_TRACE(c.name);
        test::TempFolder runtime, temporary, system;
        c.prepare(runtime.Path(), temporary.Path());
        UserPlaces places;
        places.runtimeFolder = c.withRuntime ? runtime.Path().string() : std::string();
        places.temporaryFolder = temporary.Path();
        const fs::path chosen = InstanceLockPath(places, system.Path());
        const fs::path expected = c.expected == Runtime     ? runtime / "ZEPInstance"
                                  : c.expected == Temporary ? temporary / OwnLockName()
                                                            : system / OwnLockName();
        EXPECT_EQ(chosen, expected);
        EXPECT_TRUE(IsRegularFileOfTheUsers(chosen));
        SingleInstanceLock lock;
        EXPECT_EQ(lock.TryLock(chosen), Result::Acquired);
        if (c.expected == System) {
            EXPECT_EQ(SingleInstanceLock().TryLock(temporary / OwnLockName()), Result::Unavailable);
        }
        ::chmod(temporary.Path().c_str(), 0700);
    }

    // Nowhere: the system's place all the same, which the lock finds unavailable.
    test::TempFolder temporary, system;
    fs::create_directory(temporary / OwnLockName());
    fs::create_directory(system / OwnLockName());
    UserPlaces places;
    places.temporaryFolder = temporary.Path();
    EXPECT_EQ(InstanceLockPath(places, system.Path()), system / OwnLockName());
    EXPECT_EQ(SingleInstanceLock().TryLock(system / OwnLockName()), Result::Unavailable);
}

// The program's own lock file, from its environment: the system's temporary folder is /tmp, never the
// temporary folder again.
TEST(SingleInstanceLockTest, TheProgramsLockFileIsTheUsersOwnInTmpWhereNothingElseTakesIt) {
    test::TempFolder temporary, runtime;
    fs::create_directory(temporary / OwnLockName());
    test::ScopedVariable temporaryVariable("TMPDIR", temporary.Path().string());
    test::ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(DefaultInstanceLockPath(), fs::path("/tmp") / OwnLockName());
    runtimeVariable.Set(runtime.Path().string());
    EXPECT_EQ(DefaultInstanceLockPath(), runtime / "ZEPInstance");
}

} // namespace
} // namespace zep
