/*
 * Calls RequestStopComposing once in each of three application modes and checks its two possible
 * outcomes. In compose mode both stop flags become 1 and the caller sleeps 100 ms without a
 * message; in the edit and convert modes the flags stay 0 and message 1064 appears.
 */
#include "compose/shared/BatchControl.h"

#include "music/common/AppFlags.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(BatchControlTest, OnlyComposeModeCanBeAskedToStop) {
    struct Case {
        int32_t mode;
        int message;
        int32_t flags;
    };
    const Case cases[] = {{kModeCompose, 0, 1}, {kModeEdit, 1064, 0}, {kModeConvert, 1064, 0}};
    for (const Case& c : cases) {
        // A new platform for each case starts the message count and the slept time at zero.
        test::TestPlatform platform;
        AppMode = c.mode;
        StopRequestFlag = 0;
        PanelStopPending = 0;
        RequestStopComposing();
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(StopRequestFlag.load(), c.flags);
        EXPECT_EQ(PanelStopPending.load(), c.flags);
        if (c.message == 0) {
            EXPECT_EQ(platform.messages.Count(), 0u);
            // The composer is given its poll interval to see the request.
            EXPECT_EQ(platform.clock.TotalSleptMs(), 100);
        } else {
            ASSERT_EQ(platform.messages.Count(), 1u);
            EXPECT_EQ(platform.messages.Shown()[0].code, c.message);
        }
    }
    // These are globals that outlive the test.
    AppMode = kModeCompose;
    StopRequestFlag = 0;
    PanelStopPending = 0;
}

} // namespace
} // namespace zep
