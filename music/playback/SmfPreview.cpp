#include "music/playback/SmfPreview.h"

#include "music/common/AppFlags.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/PartListen.h"

#include <memory>

namespace zep {

int PreviewSmfFile(const std::string& path, std::function<void()> onEnd) {
    auto song = std::make_shared<MidiF0Data>(MidiF0Data::FromFile(path));
    // The reader has shown what was wrong with the file.
    if (song->state != kTrackStateNotes || !song->track)
        return 0;
    SmfPreviewSong.Set(song);
    PlayingFlag = 1;
    std::weak_ptr<MidiF0Data> previewed = song;
    int started = song->PlayCopy([previewed, onEnd = std::move(onEnd)] {
        // A stop, or a newer preview, owns the slot now: leave both alone. Taking and putting back
        // would leave the slot empty for a moment, and a stop then would miss the newer preview.
        const std::shared_ptr<MidiF0Data> song = previewed.lock();
        if (!SmfPreviewSong.TakeIf(song.get()))
            return 0;
        PlayingFlag = 0;
        if (onEnd)
            onEnd();
        return 0;
    });
    if (started != 1) {
        SmfPreviewSong.Take();
        PlayingFlag = 0;
        return 0;
    }
    return 1;
}

bool StopSmfPreview() {
    std::shared_ptr<MidiF0Data> song = SmfPreviewSong.Take();
    if (song)
        song->StopPlayback();
    PlayingFlag = 0;
    return song != nullptr;
}

} // namespace zep
