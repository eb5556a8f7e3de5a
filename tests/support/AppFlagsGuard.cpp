/*
 * Copies eleven shared atomics into an array on construction and stores them back on destruction.
 */
#include "support/AppFlagsGuard.h"

#include "convert/OutputType.h"
#include "music/common/AppFlags.h"

#include <atomic>

namespace zep::test {

namespace {

// The position in this list ties a flag to its slot in saved_, so both ends must walk the same
// list and its length must match the array.
std::array<std::atomic<int32_t>*, 11> Flags() {
    return {&AppMode,         &BatchRunFlag,       &BatchTuneCount, &ComposingFlag,
            &PlayingFlag,     &StopRequestFlag,    &ProgramEndFlag, &PanelStopPending,
            &ComposeMidiType, &SelectedMidiDevice, &OutputType};
}

} // namespace

AppFlagsGuard::AppFlagsGuard() {
    const auto flags = Flags();
    for (size_t i = 0; i < flags.size(); ++i)
        saved_[i] = flags[i]->load();
}

AppFlagsGuard::~AppFlagsGuard() {
    const auto flags = Flags();
    for (size_t i = 0; i < flags.size(); ++i)
        *flags[i] = saved_[i];
}

} // namespace zep::test
