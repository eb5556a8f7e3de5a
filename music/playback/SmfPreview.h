#pragma once

#include <functional>
#include <string>

namespace zep {

// The panel's preview of a Standard MIDI File. The song lies in SmfPreviewSong; whoever takes it
// from there (the stop or the end of the playback) is the one that ends the preview.

// Plays the file; PlayingFlag is 1 while it plays. The end callback runs on the playback thread
// when the song ended by itself. 1 when it plays, 0 after the message of what failed.
int PreviewSmfFile(const std::string& path, std::function<void()> onEnd);
// Stops a running preview and clears PlayingFlag. False when the preview had already ended.
bool StopSmfPreview();

} // namespace zep
