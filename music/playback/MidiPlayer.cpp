/*
 * Plays a song by a chain of one-shot timers. Setup opens the device and resets the state, Start
 * arms the first timer, and each callback sends events until one lies in the future, for which it
 * arms the next timer. Due times are counted from the start of the chain, not from the previous
 * callback, so timer delays do not add up. A tempo event changes state.bpm while it is dispatched,
 * and the scheduling of the next delta reads it. callbackMutex_ is held during a callback, and
 * killed_, once set, bars further arming for good.
 */
#include "music/playback/MidiPlayer.h"

#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/common/NumberHelpers.h"
#include "music/midi/ControllerSnapshot.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace zep {

namespace {

constexpr char kPlayerError[] = "MidiPlayerでエラーが発生しました。";
// The resolution the timer is asked for is that of a tick at this tempo, whatever the song's tempo.
constexpr int64_t kPeriodBpm = 240;
// A song without tempo events plays at the Standard MIDI File default.
constexpr uint32_t kDefaultBpm = 120;
constexpr uint32_t kSlowestBpm = 10;
// A callback held up longer than this (by a box, say) resumes from where it is instead of sending
// everything it missed at once.
constexpr int64_t kCatchUpLimitMs = 100;

enum class TempoWarning { None, TooShort, TooSlow };

// A tempo under 1000, zero and negative included, never reaches BpmFromTempo and plays at 60; one
// slower than 10 BPM is raised to 10. The caller gets a usable value along with either warning.
uint32_t BpmOfTempo(int microseconds, TempoWarning& warning) {
    warning = TempoWarning::None;
    if (microseconds < 1000) {
        warning = TempoWarning::TooShort;
        return 60;
    }
    int bpm = BpmFromTempo(microseconds);
    if (bpm < static_cast<int>(kSlowestBpm)) {
        warning = TempoWarning::TooSlow;
        return kSlowestBpm;
    }
    return static_cast<uint32_t>(bpm);
}

constexpr int64_t kUsPerMinute = 60000000;

// Exact to the microsecond below, without overflow.
int64_t TicksToUs(int64_t ticks, int64_t ticksPerMinute) {
    // Whole minutes and the rest are converted apart to keep the products small. With 57600 ticks
    // per minute, 57720 ticks give 60000000 + 120 * 60000000 / 57600 = 60125000.
    return ticks / ticksPerMinute * kUsPerMinute + ticks % ticksPerMinute * kUsPerMinute / ticksPerMinute;
}

// The division truncates: 96 ticks per quarter note give 2 ms, and anything above 250 gives 0,
// which Setup refuses when the timer's minimum is 1 ms or more.
uint32_t PeriodMs(int division) {
    return static_cast<uint32_t>(60000 / (int64_t{division} * kPeriodBpm));
}

} // namespace

MidiPlayer::MidiPlayer() : timer_(CurrentPlatform().timer), clock_(CurrentPlatform().clock) {}

// OnTimer is virtual and a derived part is already gone here, which is why derived destructors
// must call Shutdown themselves.
MidiPlayer::~MidiPlayer() {
    Shutdown();
}

// The chain ends before the device closes, since a callback under way may still be sending to it.
void MidiPlayer::Shutdown() {
    KillTimer();
    Close();
}

int MidiPlayer::Setup(MidiF0Data& song, int deviceId, int chaseTick, int64_t& outputStartTick) {
    outputStartTick = 0;
    if (song.state != kTrackStateOnOff || !song.track || song.division <= 0 || !timer_) {
        ShowError(kInternalError);
        return 0;
    }
    state.song = &song;
    state.device = std::make_unique<MidiOutDevice>(deviceId);
    if (!state.device->IsOpen()) {
        state.device.reset();
        state.playing = 0;
        return 0;
    }
    state.period = PeriodMs(song.division);
    if (state.period < static_cast<uint32_t>(timer_->MinPeriodMs())) {
        ShowError(kResolutionTooFine);
        Close();
        state.playing = 0;
        return 0;
    }
    // GM System On resets the instrument, so it must precede the chased controller state below.
    state.device->SendGmSystemOn();
    // A stop requested before this point is forgotten.
    state.stopRequested = 0;
    state.playing = 1;
    // Set before the chase, because Dispatch overwrites it if a tempo event is among those sent.
    state.bpm = kDefaultBpm;
    state.tempoPercent = 100;
    state.nextDelta = 0;
    state.chainStarted = false;
    state.eventIndex = 0;
    if (chaseTick > 0) {
        ControllerSnapshot snapshot;
        state.eventIndex = snapshot.ScanTo(song, chaseTick, outputStartTick);
        std::vector<MidiEvent> events;
        snapshot.EmitEvents(events);
        for (const MidiEvent& event : events)
            Dispatch(event);
    }
    return timer_->MinPeriodMs();
}

int MidiPlayer::Start(MidiF0Data& song, int deviceId) {
    int64_t startTick = 0;
    if (Setup(song, deviceId, 0, startTick) == 0)
        return 0;
    // A box waits for the user-interface thread, which may wait for the lock: it comes after.
    DeferredMessages deferred;
    // Held so that the first callback finds its timer recorded.
    std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
    if (!ArmTimer(static_cast<int>(state.period))) {
        ShowError(kTimerUnavailable);
        return 0;
    }
    return 1;
}

// Takes no lock, so the chain must have ended before this is called.
void MidiPlayer::Close() {
    if (state.device) {
        state.device->Close();
        state.device.reset();
    }
}

void MidiPlayer::KillTimer() {
    killed_ = true;
    {
        // A callback under way finishes; every later one returns at once without arming.
        std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
    }
    // Cancelled only after the lock was obtained: by then no callback can replace timerId with a
    // newer timer.
    if (timer_)
        timer_->Cancel(state.timerId.load());
    state.playing = 0;
}

bool MidiPlayer::ArmTimer(int delayMs) {
    if (killed_) {
        state.playing = 0;
        return false;
    }
    // The callback holds a bare pointer to the player, which must therefore outlive the armed
    // timer.
    TimerId id = timer_->Arm(delayMs, [this] { OnTimer(); });
    if (id == kNoTimer) {
        state.playing = 0;
        return false;
    }
    // The timer may fire before its id is stored; Start and OnTimer hold callbackMutex_ here,
    // which keeps that callback waiting.
    state.timerId = id;
    return true;
}

bool MidiPlayer::EnterCallback() {
    if (killed_)
        return false;
    if (state.stopRequested.load() == 1) {
        state.playing = 0;
        return false;
    }
    if (!state.chainStarted)
        StartChainClock();
    // A callback held up (the timer thread showing a box, say) resumes from where it is.
    const int64_t late = clock_->NowMs() - state.chainStartMs - state.armedDueMs;
    // Due at 500 ms but run at 650, the callback is 150 late and the origin moves by 150, keeping
    // the later spacing. At 560 the origin stays, and the following events catch up.
    if (late > kCatchUpLimitMs)
        state.chainStartMs += late;
    const MidiTrackData& track = *state.song->track;
    // Guards the indexing in OnTimer against an empty track or a start position past its end.
    if (state.eventIndex >= track.EventCount()) {
        ShowErrorCode(0);
        state.playing = 0;
        return false;
    }
    return true;
}

void MidiPlayer::StartChainClock() {
    state.chainStarted = true;
    state.chainStartMs = clock_->NowMs();
    state.segmentStartUs = 0;
    state.segmentTicks = 0;
    // Zero marks that no tempo segment is open yet; the first DueUs opens one.
    state.segmentTicksPerMinute = 0;
    state.armedDueMs = 0;
}

// Sums ticks within a stretch of constant tempo and converts the sum, so rounding is lost per
// tempo change and not per event. At 96 ticks per quarter note, 96 ticks at 120 BPM end at 500000
// us, and 96 more at 60 BPM at 1500000. Each call advances the position, so it must run once per
// event.
int64_t MidiPlayer::DueUs(int d, int64_t ticksPerMinute) {
    if (ticksPerMinute != state.segmentTicksPerMinute) {
        if (state.segmentTicksPerMinute > 0)
            state.segmentStartUs += TicksToUs(state.segmentTicks, state.segmentTicksPerMinute);
        state.segmentTicks = 0;
        state.segmentTicksPerMinute = ticksPerMinute;
    }
    state.segmentTicks += d;
    return state.segmentStartUs + TicksToUs(state.segmentTicks, ticksPerMinute);
}

int64_t MidiPlayer::TicksPerMinute() const {
    return int64_t{state.song->division} * state.tempoPercent * state.bpm / 100;
}

bool MidiPlayer::ScheduleNext(int d) {
    state.nextDelta = d;
    // A negative d with no event left is the normal end; with events left it is a bad delta and is
    // reported.
    if (d < 0) {
        if (state.eventIndex < state.song->track->EventCount())
            ShowMessage(kPlayerError);
        state.playing = 0;
        return false;
    }
    int64_t ticksPerMinute = TicksPerMinute();
    // DueUs divides by this value.
    if (ticksPerMinute <= 0) {
        state.playing = 0;
        ShowErrorCode(0);
        return false;
    }
    const int64_t dueMs = DueUs(d, ticksPerMinute) / 1000;
    int64_t delay = dueMs - (clock_->NowMs() - state.chainStartMs);
    if (delay < -kCatchUpLimitMs) {
        // The delay is negative, so this moves the origin later: -250 shifts it by 250 ms and the
        // event goes out now.
        state.chainStartMs -= delay;
        delay = 0;
    }
    // Has OnTimer send the event in the same callback, as for the notes of a chord with delta 0.
    if (delay <= 0)
        return true;
    // Recorded before arming, since EnterCallback measures its lateness against it.
    state.armedDueMs = dueMs;
    if (!ArmTimer(static_cast<int>(std::min<int64_t>(delay, INT_MAX)))) {
        ShowError(kTimerUnavailable);
        return false;
    }
    // False after a successful arming too: the loop of this callback ends and the new timer
    // carries the chain on.
    return false;
}

void MidiPlayer::OnTimer() {
    // The boxes of a callback are shown once its lock is released: a box waits for the user-interface
    // thread, and that thread may be waiting for the lock to stop the playback.
    DeferredMessages deferred;
    // Declared after the deferred messages, so it is destroyed, and the lock released, before they
    // are.
    std::lock_guard<std::recursive_mutex> lock(callbackMutex_);
    if (!EnterCallback())
        return;
    const MidiTrackData& track = *state.song->track;
    while (ScheduleNext(DispatchAndNextDelta(track.Event(state.eventIndex)))) {
    }
}

// Dispatches before the next delta is returned, so a tempo event already governs the wait that
// follows it.
int MidiPlayer::DispatchAndNextDelta(const MidiEvent& event) {
    Dispatch(event);
    ++state.eventIndex;
    const MidiTrackData& track = *state.song->track;
    return state.eventIndex < track.EventCount() ? track.Event(state.eventIndex).delta : -1;
}

void MidiPlayer::Dispatch(const MidiEvent& event) {
    MidiOutDevice* device = state.device.get();
    if (!device)
        return;
    int channel = event.channel & 0x0F;
    switch (event.type) {
    case kEventNoteOff:
        device->NoteOff(event.note, channel);
        break;
    case kEventNoteOn:
        device->NoteOn(event.note, event.velocity, channel);
        break;
    case kEventControlChange:
        device->SendShort(event.value, event.subType, 0xB0 | channel);
        break;
    case kEventProgramChange:
        device->ProgramChange(event.value, channel);
        break;
    case kEventPitchBend:
        // The wire order is low seven bits, then high: event.note holds the low part and
        // event.value the high one.
        device->SendShort(event.value, event.note, 0xE0 | channel);
        break;
    case kEventSysEx:
    case kEventSysExEscape: {
        std::vector<uint8_t> room;
        size_t length =
            static_cast<size_t>(std::clamp(event.dataLength, 0, static_cast<int>(event.data.size())));
        device->SendSysEx(event.dataLength, event.data.First(length, room));
        break;
    }
    case kEventMeta:
        // Tempo is kept in the player and not sent to the device; other meta events are ignored.
        if (event.subType == kMetaTempo) {
            TempoWarning warning;
            state.bpm = BpmOfTempo(event.value, warning);
            if (warning == TempoWarning::TooShort)
                ShowErrorCode(0);
            else if (warning == TempoWarning::TooSlow)
                ShowError(kTempoTooSlow);
        }
        break;
    default:
        break;
    }
}

void MidiPlayer::ShowError(int code) {
    switch (code) {
    case kResolutionTooFine:
        ShowMessage("分解能が大きすぎます。");
        break;
    case kTimerUnavailable:
        ShowMessage("タイマーが使用できませんでした。");
        break;
    case kTempoTooSlow:
        ShowMessage("設定されているテンポが遅すぎます。");
        break;
    case kInternalError:
        ShowMessage("MidiPlayerで内部エラーが起きました。");
        break;
    default:
        ShowMessage(kPlayerError);
        break;
    }
}

int64_t MidiPlayer::PlayingTimeMs(const MidiF0Data& song) {
    if (!song.track || song.division <= 0)
        return 0;
    const MidiTrackData& track = *song.track;
    uint32_t bpm = kDefaultBpm;
    double ms = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        // The first event goes one period after the start, whatever its delta.
        if (i > 0 && event.delta > 0)
            ms += event.delta * 60000.0 / (static_cast<double>(song.division) * bpm);
        // Applied after the event's own delta was added, so that delta still counts at the old
        // tempo, as in playback.
        if (event.type == kEventMeta && event.subType == kMetaTempo) {
            TempoWarning ignored;
            bpm = BpmOfTempo(event.value, ignored);
        }
    }
    // Adds the wait for the first timer and a spare millisecond: 500 ms of deltas at 96 ticks per
    // quarter note give 500 + 2 + 1 = 503.
    return static_cast<int64_t>(std::ceil(ms)) + PeriodMs(song.division) + 1;
}

} // namespace zep
