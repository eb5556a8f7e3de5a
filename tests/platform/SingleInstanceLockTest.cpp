#include "platform/SingleInstanceLock.h"

#include "support/ChildProcess.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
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

} // namespace
} // namespace zep
