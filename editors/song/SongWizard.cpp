/*
 * Runs the style wizard on an open song and carries the resulting style into it: first the harmony
 * of each chord, then the melody and harmony voices. The song is refreshed after those channel
 * settings are made. An early return skips whatever follows, so a refused song gets no new harmony
 * or voices here.
 */
#include "editors/song/SongWizard.h"

#include "editors/common/EditorOpeners.h"
#include "editors/song/BarCommands.h"
#include "editors/song/EditSong.h"
#include "music/common/Messages.h"
#include "skin/WaitCursor.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kUndefinedError = 0;
constexpr int kDelaySet = 1021;

bool IsProgram(int voice) {
    return voice >= 0 && voice < 128;
}

// Reports the error itself, so a caller only has to stop when this returns true.
bool DelayRefuses(const MidiF1ChordData& song) {
    if (song.ChannelHasNotes(kDelayedHarmonyMainChannel) == 0)
        return false;
    ShowNumberedError(kDelaySet);
    return true;
}

} // namespace

void RunSongWizard(EditSong& edit, EditorOpeners& editors) {
    MidiF1ChordData& song = *edit.song;
    if (DelayRefuses(song))
        return;
    editors.RunStyleDialog(StyleDialog::Wizard);
    if (DelayRefuses(song))
        return;

    WaitCursor wait;
    // The first chord that yields 0 ends the run, before any voice is set.
    for (int i = 0; i < song.chordCount; ++i)
        if (RecomposeBarHarmony(edit, i) == 0)
            return;

    // A voice that is no program is reported and writes nothing: the song keeps the one it has.
    const int melody = CurrentStyle.partVoice[kPartMelody];
    if (!IsProgram(melody))
        ShowNumberedError(kUndefinedError);
    song.SetChannelProgram(kMelodyChannel, melody);
    song.SetChannelProgram(kDelayedMelodyChannel, melody);
    VoiceFromSong(song, kPartMelody, kMelodyChannel);

    // A reference, so the reset to 0 below changes the style itself. A harmony that is switched
    // off gets volume 0 and no program change; a voice such as 200 becomes 0 in the style and
    // leaves the channel's program alone.
    int32_t& harmony = CurrentStyle.partVoice[kPartHarmonyMain];
    if (harmony == kVoiceOff) {
        song.SetChannelVolume(kHarmonyMainSongChannel, 0);
    } else if (!IsProgram(harmony)) {
        harmony = 0;
    } else {
        song.SetChannelProgram(kHarmonyMainSongChannel, harmony);
        song.SetChannelProgram(kDelayedHarmonyMainChannel, harmony);
    }

    song.Refresh(edit.path);
    VoiceFromSong(song, kPartHarmonyMain, kHarmonyMainSongChannel);
}

} // namespace zep
