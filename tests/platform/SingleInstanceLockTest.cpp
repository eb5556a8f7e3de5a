#include "platform/SingleInstanceLock.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace zep {
namespace {

using Result = SingleInstanceLock::Result;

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
    test::TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held;
        char byte = held.TryLock(folder / "ZEPInstance") == Result::Acquired ? 'y' : 'n';
        [[maybe_unused]] ssize_t written = ::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    SingleInstanceLock lock;
    EXPECT_EQ(lock.TryLock(folder / "ZEPInstance"), Result::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.TryLock(folder / "ZEPInstance"), Result::Acquired);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SingleInstanceLockTest, ALockFileThatCannotBeMadeIsUnavailable) {
    test::TempFolder folder;
    SingleInstanceLock lock;
    EXPECT_EQ(lock.TryLock(folder / "missing" / "ZEPInstance"), Result::Unavailable);
}

} // namespace
} // namespace zep
