#pragma once

#include "music/playback/MidiOutDevice.h"
#include "platform/OneShotTimer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace zep {

class MidiF0Data;

// The working state of one playback. The timer thread and the thread that started or stops the
// playback share it: the flags and the timer id are atomic; the rest is written by setup before the
// first timer and afterwards only by the timer callbacks, one at a time.
struct PlayerState {
    int32_t tempoPercent = 100;
    // Quarter notes per minute, from the song's tempo events; never below 10.
    uint32_t bpm = 120;
    int32_t eventIndex = 0;
    MidiF0Data* song = nullptr; // on/off form, not owned
    std::atomic<int32_t> stopRequested{0};
    std::atomic<TimerId> timerId{kNoTimer};
    // One tick at 240 bpm, in whole milliseconds: the finest timing the song asks of the timer.
    uint32_t period = 0;
    std::unique_ptr<MidiOutDevice> device;
    std::atomic<int32_t> playing{0};
    // Delta of the next event to send; -1 after the last.
    int32_t nextDelta = 0;

    // Waits are measured from the first event, against the exact time of each event, so that
    // the truncation to whole milliseconds does not add up along the song. The time since the last
    // change of tempo is kept in ticks, exact.
    bool chainStarted = false;
    int64_t chainStartMs = 0;
    int64_t segmentStartUs = 0;
    int64_t segmentTicks = 0;
    int64_t segmentTicksPerMinute = 0;
    // When the event the armed timer sends is due, in milliseconds from the chain's start.
    int64_t armedDueMs = 0;
};

} // namespace zep
