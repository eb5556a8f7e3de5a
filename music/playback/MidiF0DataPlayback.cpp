#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/TrackMessages.h"
#include "music/playback/MidiOutDevice.h"
#include "music/playback/MusicPlayer.h"
#include "platform/Platform.h"

namespace zep {

namespace {

constexpr char kF0Error[] = "MidiF0Dataでエラーが発生しました。";
constexpr int kPlaybackDivision = 96;

// Waiting for the previous playback to end: asked to stop after 5 s, given up after 10 s.
constexpr int kIdlePollMs = 100;
constexpr int kIdleWaitsBeforeStop = 50;
constexpr int kIdleWaitsLimit = 100;
// Waiting for the new playback's player: 10 s.
constexpr int kStartPollMs = 50;
constexpr int kStartWaitsLimit = 200;
// Stopping: 3 s for a player to be there, then 2 s for its thread to end.
constexpr int kStopPollMs = 100;
constexpr int kPlayerWaitsLimit = 30;
constexpr int kEndWaitsLimit = 20;
constexpr int kStopPauseMs = 1000;

} // namespace

int MidiF0Data::StartPlaybackThread(PlaybackEndCallback endCallback, PlaybackEventCallback eventCallback,
                                    int startTick, int chaseTick, int endTick) {
    // The caller keeps the song; the worker only borrows it.
    std::shared_ptr<MidiF0Data> borrowed(std::shared_ptr<MidiF0Data>(), this);
    return StartPlaybackThread(borrowed, std::move(endCallback), std::move(eventCallback), startTick,
                               chaseTick, endTick);
}

int MidiF0Data::StartPlaybackThread(std::shared_ptr<MidiF0Data> song, PlaybackEndCallback endCallback,
                                    PlaybackEventCallback eventCallback, int startTick, int chaseTick,
                                    int endTick) {
    MusicPlayer& player = TheMusicPlayer();
    Clock& clock = *CurrentPlatform().clock;
    // Each request that finds no output says so.
    MidiOutDevice::ForgetNoDeviceReported();
    auto isIdle = [&] { return player.idle.load() == 1; };
    for (int waits = 0; !isIdle();) {
        if (clock.WaitFor(isIdle, kIdlePollMs))
            break;
        ++waits;
        if (waits == kIdleWaitsBeforeStop)
            player.RequestStop();
        if (waits > kIdleWaitsLimit) {
            // The new playback waits for the old one's thread; ending its timers lets that thread go.
            ShowErrorCode(4);
            player.KillTimer();
            break;
        }
    }

    // Held until the thread's number is stored in it: a worker that is the song's only owner may
    // already have played it and let it go.
    std::shared_ptr<MidiF0Data> target = song;
    PlaybackParameters block{
        std::move(song), std::move(endCallback), std::move(eventCallback), startTick, chaseTick, endTick};
    auto started = std::make_shared<std::atomic<int>>(0);
    player.BeginWorker();
    target->playbackThread = player.Launch(std::move(block), started);
    auto answered = [&] { return started->load() != 0; };
    for (int waits = 0; waits < kStartWaitsLimit && !answered(); ++waits)
        clock.WaitFor(answered, kStartPollMs);
    return started->load() == 1 ? 1 : 0;
}

int MidiF0Data::Play(PlaybackEndCallback endCallback) {
    return StartPlaybackThread(std::move(endCallback), nullptr, 0, 0, -1);
}

int MidiF0Data::PlayCopy(PlaybackEndCallback endCallback) {
    // A copy still playing stays with its worker.
    playbackCopy = std::make_shared<MidiF0Data>(CopyOf(*this));
    return PlayPlaybackCopy(std::move(endCallback));
}

int MidiF0Data::PlayRange(PlaybackEndCallback endCallback, int64_t from, int64_t to) {
    playbackCopy = std::make_shared<MidiF0Data>(FromTickRange(*this, from, to));
    return PlayPlaybackCopy(std::move(endCallback));
}

int MidiF0Data::PlayPlaybackCopy(PlaybackEndCallback endCallback) {
    MidiF0Data& copy = *playbackCopy;
    if (copy.state == kTrackStateNotes && copy.track) {
        copy.track->ChangeDivision(copy.division, kPlaybackDivision, 0);
        copy.division = kPlaybackDivision;
        copy.NotesToOnOff();
    } else {
        ShowMessage(kF0InternalError);
    }
    if (copy.track)
        copy.TrimLeadingBars();
    return StartPlaybackThread(playbackCopy, std::move(endCallback), nullptr, 0, 0, -1);
}

int MidiF0Data::StopPlayback() {
    MusicPlayer& player = TheMusicPlayer();
    Clock& clock = *CurrentPlatform().clock;
    auto hasPlayer = [&] { return player.IsPlaying() == 1; };
    for (int waits = 0; !hasPlayer(); ++waits) {
        if (waits >= kPlayerWaitsLimit) {
            ShowMessage(kF0Error);
            break;
        }
        clock.WaitFor(hasPlayer, kStopPollMs);
    }
    player.RequestStop();
    auto isIdle = [&] { return player.idle.load() == 1; };
    for (int waits = 0; !isIdle(); ++waits) {
        if (waits >= kEndWaitsLimit) {
            player.KillTimer();
            break;
        }
        clock.WaitFor(isIdle, kStopPollMs);
    }
    playbackCopy.reset();
    clock.SleepMs(kStopPauseMs);
    return 1;
}

} // namespace zep
