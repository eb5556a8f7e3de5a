#pragma once

#include "music/midi/PlaybackCallbacks.h"
#include "music/playback/MidiPlayer.h"

#include <cstdint>
#include <memory>

namespace zep {

struct CallBackState {
    PlaybackEventCallback eventCallback;
    int64_t currentTick = 0;
    int64_t endTick = -1; // -1: none
    PlaybackEndCallback endCallback;
    int32_t nextDelta = 0;
};

// The player that reports every event to a caller, can begin part-way through a song with the
// controller state of that point, and can stop at a given tick.
class CallBackPlayer : public MidiPlayer {
public:
    CallBackPlayer(MidiF0Data& song, int deviceId, PlaybackEventCallback eventCallback, int64_t startTick,
                   int chaseTick, int64_t endTick);
    static std::unique_ptr<CallBackPlayer> WithEndCallback(MidiF0Data& song, int deviceId,
                                                           PlaybackEventCallback eventCallback,
                                                           int64_t startTick, int chaseTick, int64_t endTick,
                                                           PlaybackEndCallback endCallback);
    ~CallBackPlayer() override;

    // "CallBackPlayer Error!" the first time in the run only.
    static void ReportMissingEndCallback();
    // The next missing end callback is reported again.
    static void ForgetMissingEndCallbackReported();
    // True once the end tick was reached; the end callback is then due.
    bool ReachedEndTick() const { return reachedEndTick_.load(); }

    CallBackState callBack;

protected:
    void OnTimer() override;

private:
    CallBackPlayer(MidiF0Data& song, int deviceId, PlaybackEventCallback eventCallback, int64_t startTick,
                   int chaseTick, int64_t endTick, PlaybackEndCallback endCallback);

    std::atomic<bool> reachedEndTick_{false};
};

} // namespace zep
