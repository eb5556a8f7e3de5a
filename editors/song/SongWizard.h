#pragma once

namespace zep {

class EditSong;
class EditorOpeners;

// The style wizard over the song: refused while the song holds a delayed Harmony(Main), before
// the wizard and after it; then every chord's Harmony(Main) is composed again from the new style,
// the melody and Harmony(Main) voices go into the song and the song is written.
void RunSongWizard(EditSong& edit, EditorOpeners& editors);

} // namespace zep
