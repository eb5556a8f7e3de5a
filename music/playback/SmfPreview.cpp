/*
 * Plays a MIDI file as a preview and keeps its song in SmfPreviewSong until a stop or the end
 * takes it.
 */
#include "music/playback/SmfPreview.h"

#include "music/common/AppFlags.h"
#include "music/common/ProgressStars.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/PartListen.h"

#include <memory>

namespace zep {

int PreviewSmfFile(const std::string& path, PreviewEndNotice onEnd) {
    auto song = std::make_shared<MidiF0Data>(MidiF0Data::FromFile(path));
    // The reader has shown what was wrong with the file.
    if (song->state != kTrackStateNotes || !song->track) {
        ClearProgressStars();
        return 0;
    }
    // Slot and flag are set before PlayCopy, since the end callback may run on the playback's
    // thread before PlayCopy returns and must find its song there.
    SmfPreviewSong.Set(song);
    PlayingFlag = 1;
    // Held weakly, so the callback does not keep a stopped song alive.
    std::weak_ptr<MidiF0Data> previewed = song;
    int started = song->PlayCopy(
        [previewed, onEnd = std::move(onEnd)] { return OnSmfPreviewFinished(previewed, onEnd); });
    if (started != 1) {
        SmfPreviewSong.TakeIf(song.get());
        PlayingFlag = 0;
        return 0;
    }
    return 1;
}

int OnSmfPreviewFinished(const std::weak_ptr<MidiF0Data>& song, const PreviewEndNotice& onEnd) {
    return FinishSlotPreview(SmfPreviewSong, song, onEnd);
}

bool StopSmfPreview() {
    std::shared_ptr<MidiF0Data> song = SmfPreviewSong.Take();
    if (song)
        song->StopPlayback();
    PlayingFlag = 0;
    return song != nullptr;
}

} // namespace zep
