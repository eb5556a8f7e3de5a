/*
 * Carries out the chord input's commands and keeps its selection, for the style's progression or
 * for a song. Press, Drag and Release build a range of beats, and Command acts on it by button
 * number and mode. Style edits split and change the shared chord cells, while song edits change
 * the song and then rebuild the cells from it. The grid reads TotalBeats, ChordCells and
 * GridScrollRow too, so edits made here refresh the cells after a change. Open must run before the
 * commands. Playback uses a converted copy and reports its end through the Qt event queue.
 */
#include "editors/song/ChordInputModel.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/PartTrack.h"
#include "editors/common/EditorOpeners.h"
#include "editors/song/EditSong.h"
#include "editors/song/SongEditorOpeners.h"
#include "editors/song/SongTimeEdits.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "style/StyleData.h"
#include "style/StyleTable.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

namespace zep {

namespace {

constexpr int kSelectArea = 110;
constexpr int kNothingToDelete = 111;
constexpr int kNoChords = 1058;
constexpr int kAreaNotSpecified = 1091;
constexpr int kUnknownVoice = 1089;
constexpr int kBeatTicks = 96;
constexpr int kFreshBeats = 64;

constexpr const char* kStyleCaptions[ChordInputModel::kButtons] = {
    "OK", "LOAD", "SAVE", "RESET", "EDIT", "DEL", "--", "--", "--", "--", "--"};
constexpr const char* kSongCaptions[ChordInputModel::kButtons] = {
    "OK", "PLAY", "DEL", "INS", "EDIT", "ALL", "Melody", "Chord", "Tone", "Adjust", "Wizard"};

// A voice of the style on the channels of its part, as the composer plays it (a group drawn once for
// the part); an "off" voice takes the part's notes away.
void ApplyVoice(MidiF1ChordData& song, int part, std::initializer_list<int> channels, bool offRemoves) {
    const int voice = CurrentStyle.partVoice[part];
    if (voice == kVoiceOff) {
        for (int channel : channels)
            if (offRemoves && song.ChannelHasNotes(channel))
                song.RemoveChannelTracks(channel);
        return;
    }
    // The composer takes only the low byte of these two parts' voices.
    const bool lowByte = part == kPartEnvironment || part == kPartDrumsSub;
    // Resolved once, with the first channel of the part, and given to each of its channels; a
    // voice that cannot be resolved leaves them as they were.
    const std::optional<VoiceBank> bank = ResolveVoiceBank(lowByte ? voice & 0xFF : voice, *channels.begin());
    if (!bank) {
        ShowNumberedError(kUnknownVoice);
        return;
    }
    for (int channel : channels)
        song.SetChannelBankProgram(channel, bank->msb, bank->lsb, bank->program);
}

} // namespace

// Song mode is taken only with a song, so the methods of that mode use song_ without testing it.
// self_ points to this model without owning it; once self_ is destroyed, a late end of play can
// tell that the model is gone.
ChordInputModel::ChordInputModel(int mode, EditSong* song, EditorOpeners& editors,
                                 SongEditorOpeners& songEditors)
    : mode_(mode == kSongMode && song != nullptr ? kSongMode : kStyleMode), song_(song), editors_(editors),
      songEditors_(songEditors), self_(std::make_shared<ChordInputModel*>(this)) {}

ChordInputModel::~ChordInputModel() {
    StopPlaying();
}

void ChordInputModel::Open() {
    Workspace.Reset();
    if (mode_ == kSongMode) {
        MarkSongStart(*song_->song);
        ChordProgressionFromSong(*song_->song);
    } else
        PrepareChordInputProgression();
    RefreshChordCells();
    GridScrollRow = 0;
}

const char* ChordInputModel::Caption(int button) const {
    if (button < 0 || button >= kButtons)
        return "";
    if (mode_ == kSongMode)
        return button == 1 && playing_ ? "STOP" : kSongCaptions[button];
    return kStyleCaptions[button];
}

// A last beat of -1 marks a press still under way. A press outside the cells stores -1 as its
// start, which makes Drag do nothing and Release leave no selection.
void ChordInputModel::Press(int beat) {
    selectionFirst_ = beat;
    pressedAt_ = beat;
    selectionLast_ = -1;
    dragging_ = true;
}

void ChordInputModel::Drag(int beat) {
    if (dragging_ && pressedAt_ >= 0)
        selectionLast_ = beat;
}

// Pressed at 12 and released at 5 gives 5 to 12; pressed at 12 and released outside gives 12 to
// 12.
void ChordInputModel::Release(int beat) {
    dragging_ = false;
    selectionFirst_ = pressedAt_;
    selectionLast_ = beat;
    // A drag that ends outside the cells ends where it began; one that ran backwards is turned round.
    if (selectionFirst_ < 0)
        selectionLast_ = -1;
    else if (selectionLast_ < 0)
        selectionLast_ = selectionFirst_;
    if (selectionLast_ < selectionFirst_)
        std::swap(selectionFirst_, selectionLast_);
}

void ChordInputModel::SetScroll(int row) {
    GridScrollRow = std::clamp(row, 0, GridScrollLimit(TotalBeats));
    // Scrolling changes the beat under the mouse, so a drag under way is dropped.
    dragging_ = false;
}

void ChordInputModel::ClearSelection() {
    selectionFirst_ = selectionLast_ = pressedAt_ = -1;
}

// True can come only from Ok; the other buttons keep the dialog open.
bool ChordInputModel::Command(int button) {
    if (mode_ == kStyleMode) {
        switch (button) {
        case 0:
            return Ok();
        case 1:
            StyleLoad();
            break;
        case 2:
            SaveChordFile();
            break;
        case 3:
            StyleReset();
            break;
        case 4:
            StyleEdit();
            break;
        case 5:
            StyleDelete();
            break;
        default:
            break;
        }
        return false;
    }
    switch (button) {
    case 0:
        return Ok();
    case 1:
        PlayOrStop();
        ClearSelection();
        break;
    case 2:
        DeleteSongBeats();
        break;
    case 3:
        InsertSongBeats();
        break;
    case 4:
        if (!HasSelection()) {
            ShowNumberedError(kSelectArea);
            break;
        }
        songEditors_.ChangeSongChords(selectionFirst_, selectionLast_);
        ClearSelection();
        break;
    case 5:
        // Without beats the last becomes -1, which HasSelection counts as no selection.
        selectionFirst_ = 0;
        selectionLast_ = TotalBeats - 1;
        break;
    case 6:
        if (!HasSelection()) {
            ShowNumberedError(kSelectArea);
            break;
        }
        songEditors_.EditMelody(selectionFirst_, selectionLast_);
        ClearSelection();
        break;
    case 7:
        if (!HasSelection()) {
            ShowNumberedError(kSelectArea);
            break;
        }
        songEditors_.EditChordSpan(selectionFirst_, selectionLast_);
        ClearSelection();
        break;
    case 8:
        editors_.DefineStyle(1);
        ApplyToneVoices();
        break;
    case 9:
        // One end is enough here, unlike with HasSelection, and the selection stays afterwards.
        if (selectionFirst_ < 0 && selectionLast_ < 0) {
            ShowNumberedError(kAreaNotSpecified);
            break;
        }
        songEditors_.AdjustSpan(selectionFirst_, selectionLast_);
        break;
    case 10:
        songEditors_.RunWizard();
        break;
    default:
        break;
    }
    return false;
}

bool ChordInputModel::Ok() {
    StopPlaying();
    if (TotalBeats == 0) {
        ShowNumberedError(kNoChords);
        return false;
    }
    ProgressionToBuffer();
    if (mode_ == kSongMode)
        song_->song->Refresh(song_->path);
    return true;
}

void ChordInputModel::StopPlaying() {
    if (!playing_ || !playSong_)
        return;
    playSong_->StopPlayback();
    playing_ = false;
}

void ChordInputModel::PlayOrStop() {
    if (playing_) {
        StopPlaying();
        return;
    }
    if (selectionFirst_ < 0) {
        ShowNumberedError(kSelectArea);
        return;
    }
    auto copy = std::make_unique<MidiF0Data>();
    if (song_->song->ToF0Data(*copy) != 1)
        return;
    playSong_ = std::move(copy);
    // A weak pointer lets the callback find out whether the model still exists without touching
    // it.
    std::weak_ptr<ChordInputModel*> alive = self_;
    // The end arrives on the player's thread: it is handed to this thread, where the model may be gone.
    auto ended = [alive] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive] {
                if (auto model = alive.lock())
                    (*model)->PlayEnded();
            },
            Qt::QueuedConnection);
        return 1;
    };
    // Beats become ticks, ending where the beat after the last one starts: with a division of 96,
    // beats 4 to 7 play from 384 to 768.
    const int64_t division = song_->song->division;
    // STOP only while something plays; the player has said why it could not start.
    playing_ = playSong_->PlayRange(ended, selectionFirst_ * division,
                                    (std::max(selectionLast_, selectionFirst_) + 1) * division) == 1;
    if (!playing_)
        playSong_.reset();
}

void ChordInputModel::PlayEnded() {
    playing_ = false;
    if (repaint_)
        repaint_();
}

// Runs after the song's time has changed. The chord list is built before the song is written and
// once more after Refresh; only then is the progression taken from the song, and the cells are
// refreshed last.
void ChordInputModel::RebuildFromSong() {
    MidiF1ChordData& song = *song_->song;
    song.BuildChordList();
    MarkSongStart(song);
    song.Refresh(song_->path);
    song.BuildChordList();
    ChordProgressionFromSong(song);
    RefreshChordCells();
}

void ChordInputModel::DeleteSongBeats() {
    if (!HasSelection())
        return;
    StopPlaying();
    const int64_t division = song_->song->division;
    DeleteSongTime(*song_->song, selectionFirst_ * division, (selectionLast_ + 1) * division);
    RebuildFromSong();
    ClearSelection();
}

void ChordInputModel::InsertSongBeats() {
    StopPlaying();
    // Without a complete selection one beat goes in, at the first selected beat or at 0. Beats 4
    // to 7 with a division of 96 insert 384 ticks at tick 384.
    const int first = std::max(selectionFirst_, 0);
    const int beats = HasSelection() ? selectionLast_ - selectionFirst_ + 1 : 1;
    const int64_t division = song_->song->division;
    InsertSongTime(*song_->song, first * division, static_cast<int>(beats * division));
    RebuildFromSong();
    ClearSelection();
}

// An off voice acts differently by part: the notes of melody and obligato stay, harmony main loses
// channel 3 but keeps 11, and the other parts lose their notes. The chord list is rebuilt last,
// since tracks may have gone.
void ChordInputModel::ApplyToneVoices() {
    MidiF1ChordData& song = *song_->song;
    ApplyVoice(song, kPartMelody, {1, 10}, false);
    ApplyVoice(song, kPartObligato, {4}, false);
    ApplyVoice(song, kPartHarmonyMain, {3, 11}, false);
    if (CurrentStyle.partVoice[kPartHarmonyMain] == kVoiceOff && song.ChannelHasNotes(3))
        song.RemoveChannelTracks(3);
    ApplyVoice(song, kPartHarmonySub, {7}, true);
    ApplyVoice(song, kPartBass, {2}, true);
    ApplyVoice(song, kPartEnvironment, {8}, true);
    ApplyVoice(song, kPartDrumsSub, {5}, true);
    song.BuildChordList();
}

void ChordInputModel::StyleLoad() {
    if (LoadChordFile() != 1)
        return;
    PrepareChordInputProgression();
    RefreshChordCells();
}

void ChordInputModel::StyleReset() {
    Workspace.Reset();
    TotalBeats = kFreshBeats;
    // 64 beats make 16 bars of 4; with 3 beats a bar the division rounds down to 21. Both numbers
    // are set before the progression is read from the buffer.
    CurrentStyle.tuneBars = kFreshBeats / std::max(BeatsPerBar(), 1);
    ChordProgressionFromBuffer();
    PrepareChordInputProgression();
    RefreshChordCells();
    GridScrollRow = 0;
}

void ChordInputModel::StyleDelete() {
    if (!HasSelection()) {
        ShowNumberedError(kSelectArea);
        return;
    }
    if (selectionFirst_ < TotalBeats) {
        // Beats past the end are cut off the selection: with 64 beats in all, 60 to 70 deletes 60
        // to 63.
        const int last = std::min(selectionLast_, TotalBeats - 1);
        // The splits put cell borders at both ends of the range, so that whole cells can be
        // removed. The earlier beat is split first, because a cell added there would shift an
        // index already taken further on.
        const int from = SplitChordAtBeat(selectionFirst_, 1);
        const int to = SplitChordAtBeat(last + 1, 0);
        if (from >= 0 && to >= 0) {
            RemoveChordCells(from, to);
            DeleteBeatsFromProgression(selectionFirst_, last);
            RefreshChordCells();
        }
    } else {
        ShowNumberedError(kNothingToDelete);
    }
    ProgressionToBuffer();
    ClearSelection();
}

void ChordInputModel::StyleEdit() {
    if (!HasSelection()) {
        ShowNumberedError(kSelectArea);
        return;
    }
    // Split first, so that the chord given to the dialog starts at the first selected beat.
    const int at = SplitChordAtBeat(selectionFirst_, 1);
    RefreshChordCells();
    if (at < 0 || at >= static_cast<int>(ChordCells.size()))
        return;
    const std::optional<ChordCode> chosen = songEditors_.EditChordCell(ChordCells[static_cast<size_t>(at)]);
    if (chosen) {
        // The splits are asked for again here, as RefreshChordCells has run since the first one.
        const int from = SplitChordAtBeat(selectionFirst_, 1);
        const int to = SplitChordAtBeat(selectionLast_ + 1, 0);
        if (from >= 0 && to >= 0)
            SetCodeForBeats(selectionFirst_, selectionLast_, *chosen);
        RefreshChordCells();
    }
    ClearSelection();
}

} // namespace zep
