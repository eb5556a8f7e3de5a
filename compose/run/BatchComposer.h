#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace zep {

class MidiF0Data;

struct BatchRunOptions {
    // A run with a seed composes the same tunes every time: the generator is never reseeded from the
    // clock. Without one it is seeded from the clock, at the start and now and then between tunes.
    std::optional<uint32_t> seed;
};

// The slot + 1 of the last style pick, for the panel's style-saved text.
extern std::atomic<int32_t> PickedSlotNumber;
// The number of the style file the random-style code wrote for the tune being composed, -1 when it
// wrote none; the panel says so only then.
extern std::atomic<int32_t> RandomStyleSavedNumber;

// Makes a random style of the mode's selection current; the last pick comes again only one time in
// three; a random entry picked in Compose mode is built into a fresh random style. False when the
// mode selects nothing (Edit mode selects nothing).
bool PickRandomStyle();
// Forgets the last pick.
void ResetLastStylePick();

// The number of chosen entries of the current mode's selection; 0 in Edit mode.
int CountSelectedStyles();

// Plays a composed tune, in on/off form as ComposeTune hands it over, on the output chosen in the
// settings and waits for its end, or for the run to be stopped; the display says whether it plays.
// 0 when the device did not open, after the same pause that follows a played tune.
int PlayComposedTune(MidiF0Data& song);

// Composes tunes until the budget (BatchTuneCount, read before each tune) is used up, the run flag
// is cleared, the mode becomes Edit or a tune fails; at the end clears the run flag and takes back
// the run's stop request. In Convert mode each tune is made from a source slot. Returns 1; the
// tunes written go to `composed`.
int BatchComposerThread(const BatchRunOptions& options = {}, int* composed = nullptr);

// The panel's start and stop of a Compose-mode run. Owns the compose thread and joins it.
class BatchComposer {
public:
    BatchComposer() = default;
    ~BatchComposer();
    BatchComposer(const BatchComposer&) = delete;
    BatchComposer& operator=(const BatchComposer&) = delete;

    // Idle: refuses the melody-mail output types and an empty selection (with their messages),
    // otherwise starts a run. Running: asks the tune being composed to stop, or ends the run after
    // the current tune. True when a run was started.
    bool StartStop(const BatchRunOptions& options = {});
    // The timer's start of a run: only when idle and where the Compose button could start one,
    // refused quietly otherwise (the timer notes why). The run composes Standard MIDI Files of the
    // compose MIDI type and numbers its tunes from 0. True when a run was started.
    bool StartTimedRun(const BatchRunOptions& options = {});
    // Waits for the compose thread to end.
    void Join();
    // True from the start of a run until its thread has finished composing.
    bool Running() const { return running_.load(); }

private:
    static void BeginRunOutput();
    void Launch(const BatchRunOptions& options);

    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace zep
