/*
 * Tests the timer that starts and ends batch runs at set minutes, in three layers. TimerTick is a
 * plain function from a moment and a state to a decision, so a table of cases covers it.
 * TimerThread::Tick reads the clock, settings and flags, takes that decision and carries it out;
 * the fixture calls it by hand under a clock it sets. The last test runs real threads to check
 * pacing and stopping. A run is known by BatchRunFlag, and ending one means setting BatchTuneCount
 * to 0.
 */
#include "compose/run/TimerThread.h"

#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "style/StyleSelection.h"
#include "support/AppFlagsGuard.h"
#include "support/PlaybackFixture.h"
#include "support/RecordingComposeDisplay.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace zep {
namespace {

using A = TimerAction;

// Each case gives one tick in full: time, settings, run flag, mode and number of selected styles.
// Keeping the display awake and acting on the minute are separate results, so tick 120 at 7:05
// must give both.
TEST(TimerTickTest, ActsOnlyInTheSetMinutesAndStopWinsOverStart) {
    // The last two fields are the expected results; the others are handed to TimerTick.
    struct Case {
        const char* name;
        int64_t tick;
        int hour, minute;
        TimerTimes times;
        int32_t running, mode;
        int styles;
        bool awake;
        TimerAction action;
    };
    // Start hour and minute, stop hour and minute, then on or off: this one runs from 7:05 to
    // 9:30. The equal times show which side wins when one minute is both start and stop.
    const TimerTimes day{7, 5, 9, 30, 1};
    const TimerTimes off{7, 5, 9, 30, 0};
    const TimerTimes equal{7, 5, 7, 5, 1};
    const TimerTimes midnight{23, 59, 0, 0, 1};
    const Case cases[] = {
        {"start minute, idle", 1, 7, 5, day, 0, kModeCompose, 3, false, A::StartRun},
        {"start minute, running", 2, 7, 5, day, 1, kModeCompose, 3, false, A::None},
        {"start minute, edit mode", 3, 7, 5, day, 0, kModeEdit, 3, false, A::NotComposeMode},
        {"start minute, convert mode", 3, 7, 5, day, 0, kModeConvert, 3, false, A::NotComposeMode},
        {"start minute, nothing selected", 4, 7, 5, day, 0, kModeCompose, 0, false, A::NoStylesSelected},
        {"minute after start", 5, 7, 6, day, 0, kModeCompose, 3, false, A::None},
        {"same minute, other hour", 5, 8, 5, day, 0, kModeCompose, 3, false, A::None},
        {"stop minute, running", 6, 9, 30, day, 1, kModeCompose, 3, false, A::EndRun},
        {"stop minute, running in edit mode", 6, 9, 30, day, 1, kModeEdit, 0, false, A::EndRun},
        {"stop minute, idle", 7, 9, 30, day, 0, kModeCompose, 3, false, A::None},
        {"timer off", 8, 7, 5, off, 0, kModeCompose, 3, false, A::None},
        {"timer off, stop minute", 8, 9, 30, off, 1, kModeCompose, 3, false, A::None},
        {"start equals stop, idle", 9, 7, 5, equal, 0, kModeCompose, 3, false, A::None},
        {"start equals stop, running", 9, 7, 5, equal, 1, kModeCompose, 3, false, A::EndRun},
        {"23:59 start", 10, 23, 59, midnight, 0, kModeCompose, 1, false, A::StartRun},
        {"00:00 stop", 11, 0, 0, midnight, 1, kModeCompose, 1, false, A::EndRun},
        {"every 60th tick keeps awake", 60, 12, 0, off, 0, kModeCompose, 1, true, A::None},
        {"and acts as well", 120, 7, 5, day, 0, kModeCompose, 1, true, A::StartRun},
        {"59th tick", 59, 12, 0, off, 0, kModeCompose, 1, false, A::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerStep step = TimerTick({c.tick, c.hour, c.minute, c.times, c.running, c.mode, c.styles});
        EXPECT_EQ(step.keepDisplayAwake, c.awake);
        EXPECT_EQ(step.action, c.action);
    }
}

// Settings, flags and the selection as the timer thread reads them, put back afterwards.
class TimerThreadTest : public ::testing::Test {
protected:
    // The copies are taken in the initializer list, before the body overwrites the settings and
    // the selection.
    TimerThreadTest() : savedSettings(AppSettings), savedSelection(ComposeStyleSelection) {
        AppMode = kModeCompose;
        BatchRunFlag = 0;
        BatchTuneCount = 0;
        ComposeStyleSelection.fill(0);
        // One selected style is enough for a run to be allowed.
        ComposeStyleSelection[8] = 1;
        SetTimes({23, 59, 0, 0, 1});
    }
    ~TimerThreadTest() override {
        AppSettings = savedSettings;
        ComposeStyleSelection = savedSelection;
    }

    static void SetTimes(const TimerTimes& t) {
        AppSettings.TimerStartHour = t.startHour;
        AppSettings.TimerStartMinute = t.startMinute;
        AppSettings.TimerStopHour = t.stopHour;
        AppSettings.TimerStopMinute = t.stopMinute;
        AppSettings.TimerOn = t.on;
    }

    // The date stays the same even across midnight, as the timer goes by hour and minute.
    void At(int hour, int minute, int second) {
        platform.clock.SetLocalTime({2026, 12, 19, hour, minute, second});
    }

    // The timer is declared after the flags, platform, display and counters, so it is destroyed
    // before them; its hooks write to the counters.
    test::AppFlagsGuard flags;
    test::TestPlatform platform;
    test::RecordingComposeDisplay display;
    int starts = 0;
    int awakes = 0;
    // A start hook that starts a run as the composer would.
    TimerThread timer{{[this] { ++awakes; },
                       [this] {
                           ++starts;
                           // With the run flag set, the next tick in the same minute finds a run
                           // under way and does not start a second one.
                           BatchRunFlag = 1;
                           BatchTuneCount = kBatchTuneBudget;
                       }}};

private:
    AppSettingsBlock savedSettings;
    StyleSelection savedSelection;
};

TEST_F(TimerThreadTest, ARunAcrossMidnightStartsAtTheStartMinuteAndIsEndedAtTheStop) {
    At(23, 58, 59);
    EXPECT_EQ(timer.Tick(), A::None);
    At(23, 59, 0);
    EXPECT_EQ(timer.Tick(), A::StartRun);
    EXPECT_EQ(starts, 1);
    At(23, 59, 1);
    // The hook has set the run flag, so the second tick of the start minute does nothing.
    EXPECT_EQ(timer.Tick(), A::None);
    // The user stops the run within the start minute: it is started again at the next second.
    BatchRunFlag = 0;
    At(23, 59, 30);
    EXPECT_EQ(timer.Tick(), A::StartRun);
    EXPECT_EQ(starts, 2);
    // Each second of the stop minute ends the budget again, whatever the run set it to.
    for (int second : {0, 1, 59}) {
        // The budget is filled again before each tick, so the 0 that follows must come from that
        // very tick. The run flag is still 1, which is why each second counts as a stop.
        BatchTuneCount = 7;
        At(0, 0, second);
        EXPECT_EQ(timer.Tick(), A::EndRun);
        EXPECT_EQ(BatchTuneCount.load(), 0);
    }
    BatchTuneCount = 7;
    At(0, 1, 0);
    // One minute after the stop the budget of 7 is left alone.
    EXPECT_EQ(timer.Tick(), A::None);
    EXPECT_EQ(BatchTuneCount.load(), 7);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(display.calls.empty());
}

TEST_F(TimerThreadTest, ADueRunThatTheComposeKeyCouldNotStartLeavesANote) {
    At(23, 59, 0);
    // The clock stands still for all three ticks: a start that is refused does not use up the
    // start minute, and the run begins as soon as mode and selection allow it.
    AppMode = kModeEdit;
    EXPECT_EQ(timer.Tick(), A::NotComposeMode);
    AppMode = kModeCompose;
    ComposeStyleSelection.fill(0);
    EXPECT_EQ(timer.Tick(), A::NoStylesSelected);
    ComposeStyleSelection[8] = 1;
    EXPECT_EQ(timer.Tick(), A::StartRun);
    EXPECT_EQ(starts, 1);
    // The order matters here: one note for each refused tick, and none for the tick that starts.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"note Timer: change mode to compose mode.",
                                                       "note Timer: no styles are selected!"}));
}

TEST_F(TimerThreadTest, EqualStartAndStopNeverStart) {
    SetTimes({6, 0, 6, 0, 1});
    // Goes through the whole minute second by second, so that no tick within it can start a run.
    for (int second = 0; second < 60; ++second) {
        At(6, 0, second);
        EXPECT_EQ(timer.Tick(), A::None);
    }
    EXPECT_EQ(starts, 0);
}

TEST_F(TimerThreadTest, AStoppedTimerStartsNoRun) {
    At(23, 59, 0);
    timer.RequestStop();
    // The decision is still returned, but after the stop request the start hook is not called.
    EXPECT_EQ(timer.Tick(), A::StartRun);
    EXPECT_EQ(starts, 0);
}

TEST_F(TimerThreadTest, TheThreadTicksKeepsTheDisplayAwakeEachMinuteAndStopsPromptly) {
    // The timer is switched off, which shows that the display is kept awake whether or not a run
    // is timed.
    SetTimes({23, 59, 0, 0, 0});
    // Atomic because the hook runs on the timer's thread while the test runs on its own.
    std::atomic<int> awake{0};
    TimerThread fast({[&] { ++awake; }, [] {}}, std::chrono::milliseconds(1));
    fast.Start();
    // 130 ticks take in the 60th and the 120th, so the hook must have been called at least twice.
    // Eventually waits for the count instead of sleeping for a fixed time.
    EXPECT_TRUE(test::Eventually([&] { return fast.Ticks() >= 130; }))
        << "the timer thread ticked " << fast.Ticks() << " times";
    fast.RequestStop();
    fast.Join();
    EXPECT_FALSE(fast.Running());
    // Compared after Join, when neither number can change any more: 130 ticks, say, give 130 / 60
    // = 2 calls.
    EXPECT_EQ(awake.load(), fast.Ticks() / 60);

    // A thread paced by the second stops without waiting out its second.
    TimerThread slow({}, std::chrono::hours(1));
    slow.Start();
    EXPECT_TRUE(slow.Running());
    slow.RequestStop();
    slow.Join();
    EXPECT_FALSE(slow.Running());
    // The thread waits before its first tick, so one stopped within its first hour has not ticked
    // at all.
    EXPECT_EQ(slow.Ticks(), 0);
}

} // namespace
} // namespace zep
