/*
 * Decides what one second of the timer does from a snapshot passed in, so TimerTick itself reads
 * no clock, flag or setting and keeps no state between calls. CurrentTimerTimes supplies the set
 * times for that snapshot, and TimerRefusalNote words the refusals.
 */
#include "compose/run/TimerTick.h"

#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"

namespace zep {

namespace {
constexpr int64_t kTicksPerAwake = 60;
}

TimerAction CheckTimerRunStart(int32_t appMode, int selectedStyles) {
    if (appMode != kModeCompose)
        return TimerAction::NotComposeMode;
    if (selectedStyles <= 0)
        return TimerAction::NoStylesSelected;
    return TimerAction::StartRun;
}

TimerStep TimerTick(const TimerView& view) {
    TimerStep step;
    // Set before the test of on, so ticks 60, 120 and so on ask for it even with the timer off.
    step.keepDisplayAwake = view.tick > 0 && view.tick % kTicksPerAwake == 0;
    const TimerTimes& t = view.times;
    if (t.on != 1)
        return step;
    const bool startMatches = view.hour == t.startHour && view.minute == t.startMinute;
    const bool stopMatches = view.hour == t.stopHour && view.minute == t.stopMinute;
    // With start and stop both 8:30, this returns before the start test, run or no run.
    if (stopMatches) {
        if (view.batchRunFlag == 1)
            step.action = TimerAction::EndRun;
        return step;
    }
    if (startMatches && view.batchRunFlag == 0)
        step.action = CheckTimerRunStart(view.appMode, view.selectedStyles);
    return step;
}

TimerTimes CurrentTimerTimes() {
    // Filled by position, so the order must follow the fields of TimerTimes.
    return {LoadSetting(AppSettings.TimerStartHour), LoadSetting(AppSettings.TimerStartMinute),
            LoadSetting(AppSettings.TimerStopHour), LoadSetting(AppSettings.TimerStopMinute),
            LoadSetting(AppSettings.TimerOn)};
}

const char* TimerRefusalNote(TimerAction action) {
    switch (action) {
    case TimerAction::NotComposeMode:
        return "Timer: change mode to compose mode.";
    case TimerAction::NoStylesSelected:
        return "Timer: no styles are selected!";
    default:
        return "";
    }
}

} // namespace zep
