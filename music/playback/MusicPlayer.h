#pragma once

#include "music/playback/CallBackPlayer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zep {

class MidiF0Data;
class MidiPlayer;

// What a play request hands to its worker thread. The worker holds the song until its end callback
// has run, so the song may be dropped by everyone else meanwhile.
struct PlaybackParameters {
    std::shared_ptr<MidiF0Data> song; // on/off form
    PlaybackEndCallback endCallback;
    PlaybackEventCallback eventCallback;
    int32_t startTick = 0;
    int32_t chaseTick = 0;
    int32_t endTick = -1;
};

// The program's one player, through which every playback of a song runs. Its operations may be
// called from any thread.
class MusicPlayer {
public:
    MusicPlayer();
    // Stops what plays and joins the playback threads.
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts the song on the software synthesizer (device -1): with an event callback in callback mode,
    // else on a plain player. 1 when a device is open; 0 leaves "start failed" recorded, which counts as
    // a player for IsPlaying until the next start.
    int Start(MidiF0Data& song, PlaybackEventCallback eventCallback, int startTick, int chaseTick,
              int endTick, PlaybackEndCallback endCallback);
    void RequestStop();
    void KillTimer();
    int IsPlaying() const;
    // Waits in steps of 100 ms while the song plays (at most its playing time and some seconds more),
    // then, unless a stop was asked for, calls the end callback once.
    void WaitForEnd(const PlaybackParameters& block);
    // Closes the device and forgets the player.
    void Release();

    // 1 when no playback thread runs.
    std::atomic<int32_t> idle{1};

    // Runs the worker on a thread of its own; the caller has marked the player busy (BeginWorker).
    // Returns the thread's serial number, 0 when no thread could be made (the worker is then done).
    uint64_t Launch(PlaybackParameters block, std::shared_ptr<std::atomic<int>> started);
    void BeginWorker();
    // Waits for every playback thread to end. Each one's waits are bounded, so this returns.
    void JoinWorkers();

private:
    friend int PlaybackThreadProc(PlaybackParameters& block, std::atomic<int>& started);
    std::shared_ptr<MidiPlayer> CurrentPlayer() const;
    void EndWorker();

    enum class Recorded { None, Midi, CallBack, StartFailed };
    mutable std::mutex mutex_;
    Recorded recorded_ = Recorded::None;
    std::shared_ptr<MidiPlayer> player_;
    PlaybackEventCallback eventCallback_;

    // One playback at a time holds the player from its start to its release.
    bool AcquireSession();
    void ReleaseSession();
    std::mutex sessionMutex_;
    std::condition_variable sessionFree_;
    bool sessionBusy_ = false;
    std::atomic<int> activeWorkers_{0};

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
    uint64_t lastSerial_ = 0;
};

// The program's player, made at first use.
MusicPlayer& TheMusicPlayer();

// The worker of a play request: starts the song on the player and waits for its end. started becomes 1
// when the player runs, 2 when it did not start. Returns 0 when the song was played, 1 when not.
int PlaybackThreadProc(PlaybackParameters& block, std::atomic<int>& started);

} // namespace zep
