/*
 * Clears the playing state and redraws the display before the notice, which may be empty and is
 * then skipped.
 */
#include "music/playback/PreviewEnd.h"

#include "music/common/AppFlags.h"
#include "music/common/ComposeDisplay.h"
#include "music/common/ProgressStars.h"

namespace zep {

void FinishPreview(const PreviewEndNotice& notice) {
    PlayingFlag = 0;
    ClearProgressStars();
    CurrentComposeDisplay().DrawDisplay(true);
    if (notice)
        notice();
}

} // namespace zep
