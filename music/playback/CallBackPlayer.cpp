/*
 * Plays a song on the base player's timer while counting ticks, so that a caller can follow each
 * event and playback can stop at a chosen tick. The constructor prepares the song and arms the
 * timer; OnTimer then reports, dispatches and schedules event by event. Both hold callbackMutex_
 * while they touch the playback state.
 */
#include "music/playback/CallBackPlayer.h"

#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"

#include <atomic>

namespace zep {

CallBackPlayer::CallBackPlayer(MidiF0Data& song, int deviceId, PlaybackEventCallback eventCallback,
                               int64_t startTick, int chaseTick, int64_t endTick)
    : CallBackPlayer(song, deviceId, std::move(eventCallback), startTick, chaseTick, endTick, nullptr) {}

CallBackPlayer::CallBackPlayer(MidiF0Data& song, int deviceId, PlaybackEventCallback eventCallback,
                               int64_t startTick, int chaseTick, int64_t endTick,
                               PlaybackEndCallback endCallback) {
    callBack.eventCallback = std::move(eventCallback);
    callBack.currentTick = startTick;
    callBack.endTick = endTick;
    callBack.endCallback = std::move(endCallback);
    int64_t outputStartTick = 0;
    // When the set-up fails, no timer is armed and the object stays silent.
    if (Setup(song, deviceId, chaseTick, outputStartTick) == 0)
        return;
    callBack.currentTick += outputStartTick;
    // Declared before the lock and so destroyed after it, which lets held-back messages appear
    // once the mutex is free.
    DeferredMessages deferred;
    // A timer that fires at once waits here until arming is finished.
    std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
    if (!ArmTimer(static_cast<int>(state.period)))
        ShowError(kTimerUnavailable);
}

std::unique_ptr<CallBackPlayer> CallBackPlayer::WithEndCallback(MidiF0Data& song, int deviceId,
                                                                PlaybackEventCallback eventCallback,
                                                                int64_t startTick, int chaseTick,
                                                                int64_t endTick,
                                                                PlaybackEndCallback endCallback) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CallBackPlayer>(new CallBackPlayer(
        song, deviceId, std::move(eventCallback), startTick, chaseTick, endTick, std::move(endCallback)));
}

CallBackPlayer::~CallBackPlayer() {
    // Has to happen here, because OnTimer uses members of this class that are gone by the time the
    // base destructor runs.
    Shutdown();
}

namespace {
std::atomic<bool> missingEndCallbackReported{false};
} // namespace

void CallBackPlayer::ReportMissingEndCallback() {
    if (!missingEndCallbackReported.exchange(true))
        ShowPlainMessage("CallBackPlayer Error!");
}

void CallBackPlayer::ForgetMissingEndCallbackReported() {
    missingEndCallbackReported = false;
}

void CallBackPlayer::OnTimer() {
    // As the plain player's: boxes after the lock.
    DeferredMessages deferred;
    std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
    if (!EnterCallback())
        return;
    const MidiTrackData& track = *state.song->track;
    for (;;) {
        const MidiEvent& event = track.Event(state.eventIndex);
        callBack.currentTick += event.delta;
        if (callBack.eventCallback)
            callBack.eventCallback(state.eventIndex, callBack.currentTick, event);
        int d = DispatchAndNextDelta(event);
        callBack.nextDelta = d;
        // Looks one event ahead: at tick 960 with a delta of 96 and an end tick of 1056, playback
        // stops now and the event at 1056 is neither reported nor sent.
        if (d >= 0 && callBack.endTick != -1 && callBack.currentTick + d >= callBack.endTick) {
            // The end callback runs on the thread that waits for the end, like that of every playback.
            reachedEndTick_ = true;
            state.playing = 0;
            if (!callBack.endCallback)
                ReportMissingEndCallback();
            return;
        }
        // A true answer means the next event is handled in this same callback.
        if (!ScheduleNext(d))
            return;
    }
}

} // namespace zep
