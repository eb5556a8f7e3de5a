#pragma once

#include <cstdint>

namespace zep {

// The set times of the timer, local time of day; the timer acts only while on is 1.
struct TimerTimes {
    int32_t startHour = 0;
    int32_t startMinute = 0;
    int32_t stopHour = 0;
    int32_t stopMinute = 0;
    int32_t on = 0;
};

// What the timer looks at once a second.
struct TimerView {
    int64_t tick = 0; // seconds since the timer thread started, the first second being 1
    int hour = 0;
    int minute = 0;
    TimerTimes times;
    int32_t batchRunFlag = 0;
    int32_t appMode = 0;
    int selectedStyles = 0;
};

enum class TimerAction {
    None,
    // The run in hand ends after its current tune.
    EndRun,
    StartRun,
    // A run is due but the Compose button could not start one either; the user gets a note.
    NotComposeMode,
    NoStylesSelected,
};

struct TimerStep {
    bool keepDisplayAwake = false;
    TimerAction action = TimerAction::None;
};

// Whether a timed run may start: only where the Compose button could start one (Compose mode, some
// style selected). StartRun, or the refusal the user is told.
TimerAction CheckTimerRunStart(int32_t appMode, int selectedStyles);

// One second of the timer. The stop minute wins over the start minute, so equal times never start a
// run; every second of the start minute starts a run again when none is active.
TimerStep TimerTick(const TimerView& view);

// The timer fields of the settings as they stand.
TimerTimes CurrentTimerTimes();

// The note on the panel's status line for a refused start; empty for the other actions.
const char* TimerRefusalNote(TimerAction action);

} // namespace zep
