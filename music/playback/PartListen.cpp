/*
 * Plays one channel of a song by itself and clears up when the playback ends or is stopped. The
 * start makes a copy, strips the other channels from it and puts it in SmfPreviewSong, so the
 * caller's song is untouched. Stop and end callback both empty that slot and clear PlayingFlag;
 * only the end callback resets the button's caption.
 */
#include "music/playback/PartListen.h"

#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"

namespace zep {

SongSlot SmfPreviewSong;
SongSlot EditorPreviewSong;
ListenButtonHandle ListenButton;

namespace {

// Every event of the channel goes; the others keep their ticks.
void RemoveChannel(MidiF0Data& song, int channel) {
    if (!song.track)
        return;
    MidiTrackData& track = *song.track;
    // Events are only marked here, so the indexes hold still until Compact runs after the loop.
    for (int i = 0; i < track.EventCount(); ++i) {
        if (track.Event(i).channel == channel)
            track.Event(i).type = kEventDeleted;
    }
    track.Compact();
}

} // namespace

void ListenButtonHandle::Install(std::function<void(const std::string&)> setCaption) {
    std::lock_guard<std::mutex> lock(mutex_);
    setCaption_ = std::move(setCaption);
}

void ListenButtonHandle::SetCaption(const std::string& caption) const {
    // Copied under the lock and called outside it, so a function that calls Install does not
    // deadlock.
    std::function<void(const std::string&)> setCaption;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        setCaption = setCaption_;
    }
    if (setCaption)
        setCaption(caption);
}

void StartPartListen(int channel, const MidiF0Data& song) {
    PlayingFlag = 1;
    if (SmfPreviewSong.IsSet())
        ShowNumberedError(0);
    auto solo = std::make_shared<MidiF0Data>(MidiF0Data::CopyOf(song));
    for (int other = 0; other < 16; ++other) {
        if (other != channel)
            RemoveChannel(*solo, other);
    }
    solo->TrimLeadingBars();
    // An older song in the slot goes; a copy of it still playing stays with its worker.
    SmfPreviewSong.Set(solo);
    solo->PlayCopy(OnPartListenFinished);
}

void StopPartListen() {
    if (std::shared_ptr<MidiF0Data> song = SmfPreviewSong.Get())
        song->StopPlayback();
    SmfPreviewSong.Take();
    PlayingFlag = 0;
}

int OnPartListenFinished() {
    SmfPreviewSong.Take();
    PlayingFlag = 0;
    ListenButton.SetCaption("Listen");
    return 0;
}

int OnPreviewFinished() {
    EditorPreviewSong.Take();
    return 0;
}

} // namespace zep
