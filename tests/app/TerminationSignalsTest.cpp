#include "app/TerminationSignals.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace zep {
namespace {

using namespace std::chrono_literals;

// The interface thread is held for good (a handler pausing, a stuck key): the signal must still end
// the program, through the fallback that saves what must be saved. The end is the child's.
TEST(TerminationSignalsTest, AHeldInterfaceThreadStillEndsThroughTheFallback) {
    if (!test::ChildRole().empty()) {
        TerminationSignals termination;
        termination.SetFallback([] { [[maybe_unused]] ssize_t n = ::write(2, "saved\n", 6); }, 100ms);
        std::raise(SIGTERM);
        for (;;)
            std::this_thread::sleep_for(1s);
    }
    const test::ChildEnd end = test::ChildProcess::OfThisTest("held").Wait();
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    EXPECT_NE(end.output.find("saved\n"), std::string::npos) << end.Describe();
}

TEST(TerminationSignalsTest, AShutDownDoneInTimeLeavesTheFallbackUnused) {
    // The fallback would end the process.
    if (test::RanInAChildProcess())
        return;
    bool fellBack = false;
    {
        TerminationSignals termination;
        termination.SetFallback([&] { fellBack = true; }, 60s);
        std::raise(SIGTERM);
    }
    EXPECT_FALSE(fellBack);
}

} // namespace
} // namespace zep
