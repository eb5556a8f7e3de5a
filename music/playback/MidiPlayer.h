#pragma once

#include "music/playback/PlayerState.h"

#include <cstdint>
#include <mutex>

namespace zep {

class Clock;
struct MidiEvent;

// Plays a song in real time on a MIDI output: a chain of one-shot timers, each callback sending every
// event that is due and arming the timer for the next one. Destroying the player stops its chain
// first, so no callback outlives it.
class MidiPlayer {
public:
    MidiPlayer();
    virtual ~MidiPlayer();
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // Opens the device, sends GM System On and, for a chase tick above 0, the controller state of that
    // point. Returns the timer's resolution, or 0 when the song cannot be played (then nothing stays open).
    int Setup(MidiF0Data& song, int deviceId, int chaseTick, int64_t& outputStartTick);
    // Setup from the start, then the first timer, one period away. 1 when the chain runs.
    int Start(MidiF0Data& song, int deviceId);
    // Silences and closes the device.
    void Close();
    // The stop takes effect at the next callback.
    void RequestStop() { state.stopRequested = 1; }
    // Ends the chain at once: no callback runs after this returns (unless called from one).
    void KillTimer();
    bool IsRunning() const { return state.playing.load() == 1; }

    void Dispatch(const MidiEvent& event);
    // Sends the event and returns the delta of the next one, -1 past the end.
    int DispatchAndNextDelta(const MidiEvent& event);
    static void ShowError(int code);

    // An upper bound of the playing time of an on/off song, in milliseconds, for the waits on its end.
    static int64_t PlayingTimeMs(const MidiF0Data& song);

    PlayerState state;

    static constexpr int kResolutionTooFine = 0x8000001;
    static constexpr int kTimerUnavailable = 0x8000002;
    static constexpr int kTempoTooSlow = 0x8000003;
    static constexpr int kInternalError = 0x8000004;

protected:
    virtual void OnTimer();
    // Arms the next callback; false (and the chain over) when the timer refused.
    bool ArmTimer(int delayMs);
    // Called by a callback about to send: false when the chain must not go on.
    bool EnterCallback();
    // After an event sent, with d the delta of the next one: true when that one is due at once;
    // otherwise the timer is armed for it, or the chain has ended.
    bool ScheduleNext(int d);
    // Marks the start of the chain at the first callback.
    void StartChainClock();
    // Stops the chain and closes the device; every derived destructor calls it first.
    void Shutdown();

    std::recursive_mutex callbackMutex_;

private:
    int64_t TicksPerMinute() const;
    // The exact time of the next event, d ticks on, from the start of the chain.
    int64_t DueUs(int d, int64_t ticksPerMinute);

    OneShotTimer* timer_ = nullptr;
    Clock* clock_ = nullptr;
    std::atomic<bool> killed_{false};
};

} // namespace zep
