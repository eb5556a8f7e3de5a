#pragma once

#include "music/playback/PreviewEnd.h"

#include <memory>
#include <string>

namespace zep {

class MidiF0Data;

// The panel's preview of a Standard MIDI File. The song lies in SmfPreviewSong; whoever takes it
// from there (the stop or the end of the playback) is the one that ends the preview.

// Plays the file; PlayingFlag is 1 while it plays. 1 when it plays, 0 after the message of what
// failed, with the stars emptied.
int PreviewSmfFile(const std::string& path, PreviewEndNotice onEnd);
// The end callback of the song's playback (FinishSlotPreview on SmfPreviewSong).
int OnSmfPreviewFinished(const std::weak_ptr<MidiF0Data>& song, const PreviewEndNotice& onEnd);
// Stops a running preview and clears PlayingFlag. False when the preview had already ended.
bool StopSmfPreview();

} // namespace zep
