#pragma once

#include "music/playback/PreviewSlot.h"

#include <functional>
#include <memory>

namespace zep {

// What the panel asks to be told when a preview has ended by itself. It is called on the playback's
// thread, so it hands its work (repaint, cursor) to the interface thread.
using PreviewEndNotice = std::function<void()>;

// The end of every preview once its slot is empty: the playing flag clear, the stars gone and the
// display redrawn, then the notice.
void FinishPreview(const PreviewEndNotice& notice);

// The end of a song's preview, on its playback's thread: only while the slot still holds that song
// is it taken and the preview finished. A stop, or a newer preview, owns the slot otherwise (a song
// already gone was taken by a stop), and nothing is done. Returns 0.
template <class Song>
int FinishSlotPreview(PreviewSlot<Song>& slot, const std::weak_ptr<Song>& song,
                      const PreviewEndNotice& notice) {
    // Taking and putting back would leave the slot empty for a moment, and a stop then would miss a
    // newer preview.
    if (!slot.TakeIf(song.lock().get()))
        return 0;
    FinishPreview(notice);
    return 0;
}

} // namespace zep
