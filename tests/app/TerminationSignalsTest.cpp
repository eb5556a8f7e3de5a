#include "app/TerminationSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace zep {
namespace {

using namespace std::chrono_literals;

// The interface thread is held for good (a handler pausing, a stuck key): the signal must still end
// the program, through the fallback that saves what must be saved.
TEST(TerminationSignalsDeathTest, AHeldInterfaceThreadStillEndsThroughTheFallback) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignals termination;
            termination.SetFallback([] { [[maybe_unused]] ssize_t n = ::write(2, "saved\n", 6); }, 100ms);
            std::raise(SIGTERM);
            for (;;)
                std::this_thread::sleep_for(1s);
        },
        ::testing::ExitedWithCode(0), "saved");
}

TEST(TerminationSignalsTest, AShutDownDoneInTimeLeavesTheFallbackUnused) {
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
