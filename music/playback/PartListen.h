#pragma once

#include "music/playback/PreviewSlot.h"

#include <functional>
#include <mutex>
#include <string>

namespace zep {

class MidiF0Data;

using SongSlot = PreviewSlot<MidiF0Data>;

// The song the MIDI-file preview plays, shared with part listen for its soloed copy.
extern SongSlot SmfPreviewSong;
// The song of the style editors' previews.
extern SongSlot EditorPreviewSong;

// The Listen button of the channel-role dialog as the core sees it. The dialog installs a function
// that gives the button a caption; since the end of a playback calls it from a worker thread, the
// function must hand the change to the interface thread.
class ListenButtonHandle {
public:
    void Install(std::function<void(const std::string& caption)> setCaption);
    void SetCaption(const std::string& caption) const;

private:
    mutable std::mutex mutex_;
    std::function<void(const std::string&)> setCaption_;
};

extern ListenButtonHandle ListenButton;

// Plays only the channel's events of a song in notes form (and those without a channel).
void StartPartListen(int channel, const MidiF0Data& song);
void StopPartListen();
// End callbacks.
int OnPartListenFinished();
int OnPreviewFinished();

} // namespace zep
