#include "compose/shared/BatchControl.h"

#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "platform/Platform.h"

namespace zep {

namespace {
// Gives the composer time to see the request before the caller goes on.
constexpr int kStopRequestPauseMs = 100;
} // namespace

void StopBatchComposition() {
    BatchRunFlag.store(0);
}

void RequestStopComposing() {
    if (AppMode.load() != kModeCompose) {
        ShowNumberedError(1064);
        return;
    }
    StopRequestFlag = 1;
    PanelStopPending = 1;
    CurrentPlatform().clock->SleepMs(kStopRequestPauseMs);
}

} // namespace zep
