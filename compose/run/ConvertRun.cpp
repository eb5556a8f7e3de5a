/*
 * Composes a tune from a source file on the calling thread. RunComposerOnce loads the file, then
 * runs the batch loop, which calls PrepareConvertTune after the style pick, so the changes made
 * there land on the style about to be composed. The scoped analyzer has to live until that loop
 * returns.
 */
#include "compose/run/ConvertRun.h"

#include "compose/run/ConvertSourceParts.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/AppFlags.h"
#include "music/common/ComposeDisplay.h"
#include "music/common/Messages.h"
#include "music/common/StopRequest.h"
#include "style/StyleData.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleSources.h"
#include "style/StyleTable.h"

namespace zep {

int PrepareConvertTune() {
    CurrentStyle.progressionMethod = kChordMethodCustom;
    CurrentStyle.enableTranspose = 0;
    int slot = PickSourceSlot();
    if (slot < 0 || !UseSourceSlot(slot))
        return 0;
    return ExtractStyleFromSlot();
}

int RunComposerOnce(const std::filesystem::path& path, const BatchRunOptions& options) {
    if (SourceRoleAnalyzer != nullptr)
        ShowNumberedError(0);
    ScopedSourceAnalyzer analyzer;
    TakeBackStopRequest();
    int composed = 0;
    if (AppMode.load() == kModeConvert) {
        int loaded = OpenStyleSourceMidi(path);
        CurrentComposeDisplay().DrawDisplay(true);
        if (loaded == 1) {
            BatchTuneCount = 1;
            BatchComposerThread(options, &composed);
        }
    }
    CurrentComposeDisplay().DrawDisplay(true);
    // The batch loop returns 1 even when a tune fails, so success is read from the count.
    return composed > 0 ? 1 : 0;
}

} // namespace zep
