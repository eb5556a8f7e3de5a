#pragma once

#include <atomic>
#include <cstdint>

namespace zep {

inline constexpr int32_t kModeEdit = 1;
inline constexpr int32_t kModeCompose = 2;
inline constexpr int32_t kModeConvert = 3;
// The tune budget that every batch run starts with.
inline constexpr int32_t kBatchTuneBudget = 100;
inline constexpr int32_t kMidiMapperDevice = -1;

// State that the panel, the batch composer and the players share across threads, polled
// without locks.

// The panel's mode: 1 Edit, 2 Compose, 3 Convert.
extern std::atomic<int32_t> AppMode;
// 1 while a batch run is active.
extern std::atomic<int32_t> BatchRunFlag;
// Tunes left to compose in the run; 0 stops after the current tune.
extern std::atomic<int32_t> BatchTuneCount;
// 1 while a tune is being composed.
extern std::atomic<int32_t> ComposingFlag;
// 1 while a preview or a part-listen playback runs.
extern std::atomic<int32_t> PlayingFlag;
// 1 when the user asked the composer to stop.
extern std::atomic<int32_t> StopRequestFlag;
// 1 once the program was told to end without the user (a termination signal, the session's end):
// the stop asked for then stays, whatever starts meanwhile.
extern std::atomic<int32_t> ProgramEndFlag;
// 1 from a stop request until the panel has shown that the run stopped.
extern std::atomic<int32_t> PanelStopPending;
// The MIDI type of composed tunes (0 XG, 1 GS, 2 GM), taken from the settings at start-up.
extern std::atomic<int32_t> ComposeMidiType;
// The MIDI output chosen in the settings; -1 is the built-in synthesizer.
extern std::atomic<int32_t> SelectedMidiDevice;

} // namespace zep
