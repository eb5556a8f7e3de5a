#pragma once

#include "editors/song/ChordProgression.h"

#include <functional>
#include <memory>
#include <string>

namespace zep {

class EditSong;
class EditorOpeners;
class MidiF0Data;
class SongEditorOpeners;

// What the chord input does, without its window: mode 1 edits the current style's own chord
// progression, mode 2 the song of Edit mode. Beats count from the start of the progression.
class ChordInputModel {
public:
    static constexpr int kButtons = 11;
    static constexpr int kStyleMode = 1;
    static constexpr int kSongMode = 2;

    // The song is needed in mode 2 only.
    ChordInputModel(int mode, EditSong* song, EditorOpeners& editors, SongEditorOpeners& songEditors);
    ~ChordInputModel();
    ChordInputModel(const ChordInputModel&) = delete;
    ChordInputModel& operator=(const ChordInputModel&) = delete;

    // The cells, the scroll range and position as the dialog opens.
    void Open();
    // The caption of a button in the mode.
    const char* Caption(int button) const;

    // The mouse on the grid: the beat under it, or -1 outside every cell.
    void Press(int beat);
    void Drag(int beat);
    void Release(int beat);
    // A button released; true when the dialog closes.
    bool Command(int button);

    int Mode() const { return mode_; }
    int SelectionFirst() const { return selectionFirst_; }
    int SelectionLast() const { return selectionLast_; }
    bool Dragging() const { return dragging_; }
    bool Playing() const { return playing_; }
    void SetScroll(int row);
    // Called when the selection's playback ended by itself.
    void PlayEnded();
    // Runs on the dialog's thread whenever the grid must be drawn anew.
    void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

private:
    bool HasSelection() const { return selectionFirst_ >= 0 && selectionLast_ >= 0; }
    void ClearSelection();
    bool Ok();
    void StopPlaying();
    void PlayOrStop();
    // Mode 2 changes of the song's time; each ends with the working copy written and read back.
    void DeleteSongBeats();
    void InsertSongBeats();
    void ApplyToneVoices();
    void RebuildFromSong();
    void StyleDelete();
    void StyleEdit();
    void StyleReset();
    void StyleLoad();

    int mode_;
    EditSong* song_;
    EditorOpeners& editors_;
    SongEditorOpeners& songEditors_;
    int selectionFirst_ = -1;
    int selectionLast_ = -1;
    // Where the last press began, before the drag's ends are put in order.
    int pressedAt_ = -1;
    bool dragging_ = false;
    bool playing_ = false;
    std::unique_ptr<MidiF0Data> playSong_;
    // Held while the model lives; an end of play arriving afterwards finds it gone.
    std::shared_ptr<ChordInputModel*> self_;
    std::function<void()> repaint_;
};

} // namespace zep
