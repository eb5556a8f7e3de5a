#pragma once

#include <string>

namespace zep {

class EditSong;
class EditorOpeners;
struct ComposerState;

// The selected chords of the song: first .. end - 1 of its chord list.
struct ChordRange {
    int first = -1;
    int end = -1;
    bool Valid() const { return first >= 0 && end >= first; }
};

// The selected beats as chords: the chords at both ends of the selection are split and the song's
// markers brought in line after each split. An invalid range for no selection, after "General
// Error" for one that runs backwards.
ChordRange SplitSelection(EditSong& edit, int firstBeat, int lastBeat);

// The commands of the Edit-mode tool dialogs over the selected beats (first and last included) of
// the song. Each turns the selection into chords first: the chords at both of its ends are split,
// and the song's markers are brought in line, so that the chords acted on are the beats selected.
class SongSpanCommands {
public:
    SongSpanCommands(EditSong& edit, EditorOpeners& editors, ComposerState& state);

    ChordRange SelectChords(int firstBeat, int lastBeat) { return SplitSelection(edit_, firstBeat, lastBeat); }
    // 0 to go on, 1 to stop: the delayed copy on the channel is removed on the user's word.
    int AskRemoveDelay(int channel);
    // The selection as chords for a melody command: invalid, after saying why, when it holds no
    // chord or the user keeps the melody's delayed copy.
    ChordRange MelodyChords(int firstBeat, int lastBeat);

    void Connect(int firstBeat, int lastBeat);
    void DeleteDissonant(int firstBeat, int lastBeat);
    void ConnectChord(int chordIndex);
    void DeleteDissonantChord(int chordIndex);

    void ChangeHarmony(int firstBeat, int lastBeat);
    void DeleteHarmony(int firstBeat, int lastBeat);
    // Removes the delayed Harmony(Main) copy.
    void RemoveHarmonyDelay();
    std::string HarmonyDelayCaption() const;

    void CopyMelody(int firstBeat, int lastBeat);
    void PasteMelody(int firstBeat, int lastBeat);
    void PasteMelodyOnChord(int firstBeat, int lastBeat);
    // True when the selection is to be cleared (a delayed melody lost its notes too).
    bool DeleteMelodyNotes(int firstBeat, int lastBeat);
    void ComposeMelody(int firstBeat, int lastBeat);
    int RecomposeMelody(int first, int end);

    bool HasMelody() const { return MelodyTrack() >= 0; }
    // The Richness buttons and their captions.
    void ToggleOctave();
    void RemoveMelodyDelay();
    std::string OctaveCaption() const;
    std::string MelodyDelayCaption() const;

private:
    bool HasNoChordIn(const ChordRange& range) const;
    int MelodyTrack() const;
    // Deletes the track of the delayed copy on the channel; the error when there is none.
    void RemoveDelayTrack(int channel, int missingError);
    void Pause();

    EditSong& edit_;
    EditorOpeners& editors_;
    ComposerState& state_;
};

} // namespace zep
