#include "music/playback/MusicPlayer.h"

#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "platform/Platform.h"

#include <chrono>
#include <system_error>

namespace zep {

namespace {

constexpr int kEndPollMs = 100;
// Beyond a song's own playing time, the wait for its end allows this much before it ends the chain.
constexpr int64_t kEndWaitMarginMs = 10000;
// A worker whose predecessor still holds the player waits this long (in real time) for it.
constexpr auto kSessionWait = std::chrono::seconds(15);

} // namespace

MusicPlayer& TheMusicPlayer() {
    static MusicPlayer player;
    return player;
}

MusicPlayer::MusicPlayer() {
    // The platform's defaults (clock, timer, outputs) are made first so that they outlive the player
    // and its threads at the program's end.
    CurrentPlatform();
}

MusicPlayer::~MusicPlayer() {
    RequestStop();
    KillTimer();
    JoinWorkers();
    Release();
}

int MusicPlayer::Start(MidiF0Data& song, PlaybackEventCallback eventCallback, int startTick, int chaseTick,
                       int endTick, PlaybackEndCallback endCallback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        eventCallback_ = nullptr;
    }
    if (song.state != kTrackStateOnOff)
        ShowMessage("MusicPlayerで内部エラーが発生しました。");
    bool callbackMode = static_cast<bool>(eventCallback);
    std::shared_ptr<MidiPlayer> player;
    if (callbackMode && endCallback) {
        player = CallBackPlayer::WithEndCallback(song, kSoftSynthDevice, eventCallback, startTick, chaseTick,
                                                 endTick, endCallback);
    } else if (callbackMode) {
        player = std::make_shared<CallBackPlayer>(song, kSoftSynthDevice, eventCallback, startTick, chaseTick,
                                                  endTick);
    } else {
        auto plain = std::make_shared<MidiPlayer>();
        plain->Start(song, kSoftSynthDevice);
        player = std::move(plain);
    }
    bool opened = player->state.device != nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (opened) {
        player_ = std::move(player);
        recorded_ = callbackMode ? Recorded::CallBack : Recorded::Midi;
        eventCallback_ = std::move(eventCallback);
        return 1;
    }
    // Nothing of the failed player is kept; only the fact that a start was tried.
    player_.reset();
    recorded_ = Recorded::StartFailed;
    return 0;
}

std::shared_ptr<MidiPlayer> MusicPlayer::CurrentPlayer() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_ == Recorded::Midi || recorded_ == Recorded::CallBack ? player_ : nullptr;
}

void MusicPlayer::RequestStop() {
    if (std::shared_ptr<MidiPlayer> player = CurrentPlayer())
        player->RequestStop();
}

void MusicPlayer::KillTimer() {
    if (std::shared_ptr<MidiPlayer> player = CurrentPlayer())
        player->KillTimer();
}

int MusicPlayer::IsPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_ != Recorded::None ? 1 : 0;
}

void MusicPlayer::WaitForEnd(const PlaybackParameters& block) {
    std::shared_ptr<MidiPlayer> player = CurrentPlayer();
    if (!player)
        return;
    Clock& clock = *CurrentPlatform().clock;
    int64_t limit = (block.song ? MidiPlayer::PlayingTimeMs(*block.song) : 0) + kEndWaitMarginMs;
    for (int64_t waited = 0; player->IsRunning(); waited += kEndPollMs) {
        if (waited > limit) {
            player->KillTimer();
            break;
        }
        clock.SleepMs(kEndPollMs);
    }
    if (player->state.stopRequested.load() == 0 && block.endCallback)
        block.endCallback();
}

void MusicPlayer::Release() {
    std::shared_ptr<MidiPlayer> player;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        player = std::move(player_);
        player_.reset();
        recorded_ = Recorded::None;
        eventCallback_ = nullptr;
    }
    if (player)
        player->Close();
}

void MusicPlayer::BeginWorker() {
    std::lock_guard<std::mutex> lock(workersMutex_);
    ++activeWorkers_;
    idle = 0;
}

void MusicPlayer::EndWorker() {
    std::lock_guard<std::mutex> lock(workersMutex_);
    if (--activeWorkers_ == 0)
        idle = 1;
}

uint64_t MusicPlayer::Launch(PlaybackParameters block, std::shared_ptr<std::atomic<int>> started) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    PlaybackEndCallback endCallback = block.endCallback;
    {
        std::lock_guard<std::mutex> lock(workersMutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
        try {
            std::thread thread([this, block = std::move(block), started, done]() mutable {
                PlaybackThreadProc(block, *started);
                EndWorker();
                *done = true;
            });
            workers_.push_back(Worker{std::move(thread), done});
            return ++lastSerial_;
        } catch (const std::system_error&) {
            *started = 2;
            if (--activeWorkers_ == 0)
                idle = 1;
        }
    }
    // No thread: the request ends as one that found no device. Its end callback, which may show a box,
    // runs once the lock is released.
    if (endCallback)
        endCallback();
    return 0;
}

void MusicPlayer::JoinWorkers() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(workersMutex_);
        workers.swap(workers_);
    }
    std::vector<Worker> self;
    for (Worker& worker : workers) {
        if (worker.thread.get_id() == std::this_thread::get_id())
            self.push_back(std::move(worker));
        else if (worker.thread.joinable())
            worker.thread.join();
    }
    std::lock_guard<std::mutex> lock(workersMutex_);
    for (Worker& worker : self)
        workers_.push_back(std::move(worker));
}

bool MusicPlayer::AcquireSession() {
    std::unique_lock<std::mutex> lock(sessionMutex_);
    if (!sessionFree_.wait_for(lock, kSessionWait, [&] { return !sessionBusy_; }))
        return false;
    sessionBusy_ = true;
    return true;
}

void MusicPlayer::ReleaseSession() {
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        sessionBusy_ = false;
    }
    sessionFree_.notify_all();
}

int PlaybackThreadProc(PlaybackParameters& block, std::atomic<int>& started) {
    MusicPlayer& player = TheMusicPlayer();
    bool session = block.song && player.AcquireSession();
    bool playing = false;
    {
        // The requester waits for the answer below, often on the user-interface thread, which a box
        // of this thread would wait for: the boxes of a failed start come once it is answered.
        DeferredMessages deferred;
        playing = session && player.Start(*block.song, block.eventCallback, block.startTick, block.chaseTick,
                                          block.endTick, block.endCallback) == 1;
        started = playing ? 1 : 2;
        if (!playing && block.endCallback)
            block.endCallback();
    }
    if (playing) {
        player.WaitForEnd(block);
        player.Release();
    }
    block.song.reset();
    if (session)
        player.ReleaseSession();
    return playing ? 0 : 1;
}

} // namespace zep
