/*
 * Gives the shared flags their start values: Compose mode, a full batch budget, the mapper device
 * and 0 for the rest.
 */
#include "music/common/AppFlags.h"

namespace zep {

std::atomic<int32_t> AppMode{kModeCompose};
std::atomic<int32_t> BatchRunFlag{0};
std::atomic<int32_t> BatchTuneCount{kBatchTuneBudget};
std::atomic<int32_t> ComposingFlag{0};
std::atomic<int32_t> PlayingFlag{0};
std::atomic<int32_t> StopRequestFlag{0};
std::atomic<int32_t> ProgramEndFlag{0};
std::atomic<int32_t> PanelStopPending{0};
std::atomic<int32_t> ComposeMidiType{0};
std::atomic<int32_t> SelectedMidiDevice{kMidiMapperDevice};

} // namespace zep
