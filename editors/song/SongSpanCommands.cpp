/*
 * Carries out editing commands on a span of the song. Beats become a chord range by splitting the
 * chords at both ends, and the events between those chord starts are then fitted, copied, pasted,
 * removed or re-composed; DeleteMelodyNotes instead works out its ticks straight from the beats.
 * SplitSelection keeps markers, chord list and progression in step, because the later steps
 * address the song by chord number. Several commands first look for a delayed copy on its own
 * channel and either stop or offer to delete it. The clipboard belongs to EditSong, so it outlasts
 * a command object.
 */
#include "editors/song/SongSpanCommands.h"

#include "editors/common/EditorOpeners.h"
#include "editors/common/MelodyAlgorithmChoice.h"
#include "editors/song/BarCommands.h"
#include "editors/song/ChordProgression.h"
#include "editors/song/EditSong.h"
#include "music/common/Messages.h"
#include "music/midi/MidiEvent.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "platform/Platform.h"
#include "skin/WaitCursor.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

// Message numbers for ShowNumberedError, except kRemoveDelayQuestion, which goes to
// AskNumberedQuestion. kGeneralErrorCode is passed to ShowErrorCode instead.
constexpr int kUndefinedError = 0;
constexpr int kCannotEditFile = 76;
constexpr int kDelaySet = 1021;
constexpr int kUnusablePattern = 1025;
constexpr int kPasteTooLong = 1026;
constexpr int kRemoveDelayQuestion = 1078;
constexpr int kNoDelayTrack = 1092;
constexpr int kGeneralErrorCode = -1;
// The one answer of AskNumberedQuestion taken as consent; any other value counts as a refusal.
constexpr int kOk = 1;
constexpr int kStepPauseMs = 500;
constexpr int kCustomPattern = 47;
constexpr int kPatternPatternChoice = 3;
constexpr char kNoChordName[] = "N/C";
constexpr char kComposeNotice[] = "All part of the same melody will be composed aggain.";
// The figures are spelled out in the text while CopyMelody tests kClipEventLimit and
// kClipChordLimit, so a change to the limits has to be made here too.
constexpr char kCopyTooLong[] = "Too much to copy: at most 255 melody events and 48 chords.";

// Accepts any index, including the -1 of a failed search, so callers can test a search result
// directly.
bool IsNote(const MidiF1TrackData& t, int index) {
    return index >= 0 && index < t.EventCount() && t.Event(index).type == kEventNote;
}

// The index of the note before the event, -1 when none.
int NoteBefore(const MidiF1TrackData& t, int index) {
    for (int i = index - 1; i >= 0; --i)
        if (t.Event(i).type == kEventNote)
            return i;
    return -1;
}

// Searches strictly past the index and gives -1 when no note follows.
int NoteAfter(const MidiF1TrackData& t, int index) {
    for (int i = index + 1; i < t.EventCount(); ++i)
        if (t.Event(i).type == kEventNote)
            return i;
    return -1;
}

// Events store only the distance from the one before, so the absolute tick is the sum of deltas up
// to and including the event. With deltas 0, 480 and 240, index 2 gives 720. A negative index
// gives 0.
int64_t TickOf(const MidiF1TrackData& t, int index) {
    int64_t at = 0;
    for (int i = 0; i <= index && i < t.EventCount(); ++i)
        at += t.Event(i).delta;
    return at;
}

// The range is half open: a note at from counts, one at to belongs to the next chord. Ticks never
// fall along the track, so the scan can stop at the first event at or past to.
bool HasNoteIn(const MidiF1TrackData& t, int64_t from, int64_t to) {
    int64_t at = 0;
    for (int i = 0; i < t.EventCount(); ++i) {
        at += t.Event(i).delta;
        if (at >= to)
            return false;
        if (at >= from && t.Event(i).type == kEventNote)
            return true;
    }
    return false;
}

// Notes of the track starting in [from, to) go.
void RemoveNotesIn(MidiF1TrackData& t, int64_t from, int64_t to) {
    int64_t at = 0;
    for (int i = 0; i < t.EventCount(); ++i) {
        MidiEvent& event = t.Event(i);
        at += event.delta;
        // Events are marked here and dropped together by Compact() after the loop, so indexes and
        // the running tick stay right while scanning.
        if (at >= from && at < to && event.type == kEventNote)
            event.type = kEventDeleted;
    }
    t.Compact();
}

} // namespace

// The returned range can be empty (end equal to first), which still counts as valid. Negative
// beats mean no selection and leave the song untouched.
ChordRange SplitSelection(EditSong& edit, int firstBeat, int lastBeat) {
    MidiF1ChordData& song = *edit.song;
    ChordRange range;
    if (firstBeat < 0 || lastBeat < 0)
        return range;
    // A successful split changes the progression, so it is carried over to the song's markers, the
    // chord list is rebuilt from them, and the progression is read back. A negative index means no
    // split position was found, and nothing is synchronised.
    auto splitAt = [&](int beat, int extend) {
        const int index = SplitChordAtBeat(beat, extend);
        if (index >= 0) {
            MarkersFromProgression(song);
            song.BuildChordList();
            ChordProgressionFromSong(song);
        }
        return index;
    };
    // The last beat is included, so the second split falls on the beat after it: beats 4 to 7
    // split at 4 and at 8. It has to run after the first split and its synchronisation, so that
    // the end index counts the chords as they now stand.
    range.first = splitAt(firstBeat, 1);
    range.end = range.first < 0 ? -1 : splitAt(lastBeat + 1, 0);
    RefreshChordCells();
    // A backwards range is reported but returned unchanged; end below first already makes Valid()
    // false.
    if (range.first >= 0 && range.end >= 0 && range.end < range.first)
        ShowErrorCode(kGeneralErrorCode);
    // chordStart holds one entry past the last chord, so end may equal chordCount and still be
    // looked up as a tick, but may not exceed it.
    if (range.end > song.chordCount)
        range.end = song.chordCount;
    return range;
}

// Only references are kept, so the song, the editors and the composer state must outlive this
// object.
SongSpanCommands::SongSpanCommands(EditSong& edit, EditorOpeners& editors, ComposerState& state)
    : edit_(edit), editors_(editors), state_(state) {}

// Without notes on the channel there is nothing to ask and the caller goes on. A refusal stops it,
// and so does a channel whose track can't be found. After consent the whole track is deleted, so
// callers look up other track indexes only after this call.
int SongSpanCommands::AskRemoveDelay(int channel) {
    MidiF1ChordData& song = *edit_.song;
    if (song.ChannelHasNotes(channel) == 0)
        return 0;
    if (AskNumberedQuestion(kRemoveDelayQuestion) != kOk)
        return 1;
    const int track = song.FindTrackByChannel(channel);
    if (track < 0)
        return 1;
    DeleteSongTrack(edit_, track);
    return 0;
}

// Relies on SplitSelection having limited end to chordCount. One chord named N/C is enough to give
// true; an empty range gives false.
bool SongSpanCommands::HasNoChordIn(const ChordRange& range) const {
    const MidiF1ChordData& song = *edit_.song;
    for (int i = range.first; i < range.end; ++i)
        if (song.NameOf(i) == kNoChordName)
            return true;
    return false;
}

int SongSpanCommands::MelodyTrack() const {
    return edit_.song->FindTrackByChannel(kMelodyChannel);
}

// Blocks the calling thread for half a second; a loop over four chords therefore takes at least
// two seconds.
void SongSpanCommands::Pause() {
    CurrentPlatform().clock->SleepMs(kStepPauseMs);
}

// Smooths the melody around one chord by moving existing notes to pitches between their
// neighbours, each then fitted to a tone of the chord. No note is added and no timing changes. It
// stops before any edit if a delayed melody exists, the melody track is missing,
// CheckMelodyPolyphony returns 1, or the chord's span holds no note.
void SongSpanCommands::ConnectChord(int chordIndex) {
    MidiF1ChordData& song = *edit_.song;
    if (song.ChannelHasNotes(kDelayedMelodyChannel) != 0) {
        ShowNumberedError(kDelaySet);
        return;
    }
    const int track = MelodyTrack();
    if (track < 0) {
        ShowNumberedError(kUndefinedError);
        return;
    }
    if (CheckMelodyPolyphony(song, track) == 1)
        return;
    if (chordIndex < 0 || chordIndex >= song.chordCount)
        return;
    MidiF1TrackData& t = *song.tracks[static_cast<size_t>(track)];
    const int64_t from = song.chordStart[static_cast<size_t>(chordIndex)];
    const int64_t to = song.chordStart[static_cast<size_t>(chordIndex) + 1];
    if (!HasNoteIn(t, from, to))
        return;
    const ChordTones chord(MakeChordRecord(0, song.CodeOf(chordIndex)));

    // The span's first note halfway between the note before the span and the one after it.
    const int before = song.LastNoteBefore(track, from);
    // Skipped when no note lies before the chord, as at the start of the song.
    if (IsNote(t, before) && TickOf(t, before) < from) {
        const int first = song.LastNoteUpTo(track, from);
        const int next = NoteAfter(t, first);
        // With no later note, the note stands in for its own right-hand neighbour.
        const int after = next < 0 ? first : next;
        // Integer division rounds down: neighbours 60 and 67 give 63, which FitNoteToChordTone
        // then turns into a chord tone.
        t.Event(first).note = FitNoteToChordTone((t.Event(before).note + t.Event(after).note) / 2, chord);
    }
    // The span's last note halfway between its neighbours; only when both exist.
    const int e = song.LastNoteUpTo(track, to);
    if (!IsNote(t, e))
        return;
    // d is the note that gets changed, p and e are its neighbours. Both searches can end at -1,
    // and p is only searched for once d exists.
    const int d = NoteBefore(t, e);
    const int p = d < 0 ? -1 : NoteBefore(t, d);
    if (d >= 0 && p >= 0)
        t.Event(d).note = FitNoteToChordTone((t.Event(p).note + t.Event(e).note) / 2, chord);
    song.Refresh(edit_.path);
}

void SongSpanCommands::Connect(int firstBeat, int lastBeat) {
    const ChordRange range = SelectChords(firstBeat, lastBeat);
    if (!range.Valid())
        return;
    WaitCursor wait;
    // The pause follows each chord, even one that ConnectChord left unchanged. Pitches set for one
    // chord are the neighbours the next one reads, so going from left to right affects the result.
    for (int i = range.first; i < range.end; ++i) {
        ConnectChord(i);
        Pause();
    }
}

// Refuses while a delayed melody exists, and refuses a chord named N/C. Otherwise the work on the
// melody channel is left to FitChannelSpanToChord.
void SongSpanCommands::DeleteDissonantChord(int chordIndex) {
    MidiF1ChordData& song = *edit_.song;
    if (song.ChannelHasNotes(kDelayedMelodyChannel) != 0) {
        ShowNumberedError(kDelaySet);
        return;
    }
    if (chordIndex < 0 || chordIndex >= song.chordCount)
        return;
    if (song.NameOf(chordIndex) == kNoChordName) {
        ShowNumberedError(kCannotEditFile);
        return;
    }
    song.FitChannelSpanToChord(chordIndex, kMelodyChannel);
}

void SongSpanCommands::DeleteDissonant(int firstBeat, int lastBeat) {
    const ChordRange range = SelectChords(firstBeat, lastBeat);
    if (!range.Valid())
        return;
    WaitCursor wait;
    for (int i = range.first; i < range.end; ++i) {
        DeleteDissonantChord(i);
        Pause();
    }
}

// Lets the user pick a pattern, then re-composes the harmony of each selected chord with it. The
// choice comes back through CurrentStyle, not as a return value.
void SongSpanCommands::ChangeHarmony(int firstBeat, int lastBeat) {
    const ChordRange range = SelectChords(firstBeat, lastBeat);
    if (!range.Valid())
        return;
    editors_.ChoosePattern(kPatternPatternChoice);
    const int32_t pattern = CurrentStyle.harmonyMainPattern;
    if (pattern == 40 || pattern == 41)
        ShowNumberedError(kUnusablePattern);
    else if (pattern == kCustomPattern)
        editors_.EditGrid(kGridModeHarmonyMain);
    MidiF1ChordData& song = *edit_.song;
    if (song.ChannelHasNotes(kDelayedHarmonyMainChannel) != 0) {
        ShowNumberedError(kDelaySet);
        return;
    }
    WaitCursor wait;
    // Done once for the whole range, ahead of the first re-composed chord.
    song.EstimateScale();
    // A result of 0 ends the loop; chords already re-composed keep their new harmony.
    for (int i = range.first; i < range.end; ++i)
        if (RecomposeBarHarmony(edit_, i) == 0)
            break;
}

void SongSpanCommands::DeleteHarmony(int firstBeat, int lastBeat) {
    const ChordRange range = SelectChords(firstBeat, lastBeat);
    // The question comes second, so the user isn't asked about the delayed copy when the selection
    // is invalid.
    if (!range.Valid() || AskRemoveDelay(kDelayedHarmonyMainChannel) != 0)
        return;
    MidiF1ChordData& song = *edit_.song;
    // Looked up after AskRemoveDelay, which may have deleted a track. A song without this track
    // has nothing to clear, and no error is shown.
    const int track = song.FindTrackByChannel(kHarmonyMainSongChannel);
    if (track >= 0)
        song.tracks[static_cast<size_t>(track)]->ClearRangeKeepControls(
            song.chordStart[static_cast<size_t>(range.first)],
            song.chordStart[static_cast<size_t>(range.end)]);
}

// The caller picks the error number for a missing track, since harmony and melody report it
// differently.
void SongSpanCommands::RemoveDelayTrack(int channel, int missingError) {
    const int track = edit_.song->FindTrackByChannel(channel);
    if (track < 0) {
        ShowNumberedError(missingError);
        return;
    }
    DeleteSongTrack(edit_, track);
}

void SongSpanCommands::RemoveHarmonyDelay() {
    RemoveDelayTrack(kDelayedHarmonyMainChannel, kUndefinedError);
}

// The caption follows whether the delayed channel holds notes, so it has to be asked for again
// after a delay is set or removed.
std::string SongSpanCommands::HarmonyDelayCaption() const {
    return edit_.song->ChannelHasNotes(kDelayedHarmonyMainChannel) != 0 ? "Remove Delay" : "Set Delay";
}

// The checks run from silent to interactive: an N/C chord is refused before the user is asked to
// give up the delayed copy, so nothing is deleted for a command that can't go ahead. The split
// made by SelectChords stays in the song even when the result is invalid.
ChordRange SongSpanCommands::MelodyChords(int firstBeat, int lastBeat) {
    const ChordRange range = SelectChords(firstBeat, lastBeat);
    if (!range.Valid())
        return {};
    if (HasNoChordIn(range)) {
        ShowNumberedError(kCannotEditFile);
        return {};
    }
    if (AskRemoveDelay(kDelayedMelodyChannel) != 0)
        return {};
    return range;
}

void SongSpanCommands::CopyMelody(int firstBeat, int lastBeat) {
    const ChordRange range = MelodyChords(firstBeat, lastBeat);
    if (!range.Valid())
        return;
    const int track = MelodyTrack();
    if (track < 0) {
        ShowNumberedError(kUndefinedError);
        return;
    }
    MidiF1ChordData& song = *edit_.song;
    // Collected in a local list first, so the limits can be checked before the clipboard is
    // replaced.
    std::vector<MidiEvent> events;
    song.tracks[static_cast<size_t>(track)]->CopyEventsInRange(
        song.chordStart[static_cast<size_t>(range.first)], song.chordStart[static_cast<size_t>(range.end)],
        events);
    // The clipboard holds so much; a larger selection leaves it as it was.
    if (static_cast<int>(events.size()) > kClipEventLimit || range.end - range.first > kClipChordLimit) {
        ShowPlainMessage(kCopyTooLong);
        return;
    }
    edit_.clipEvents = std::move(events);
    edit_.clipChordCount = 0;
    // Each chord's code and length are stored beside the events; PasteMelodyOnChord needs them to
    // tell which chord a copied note was played over.
    for (int i = range.first; i < range.end; ++i) {
        const auto slot = static_cast<size_t>(edit_.clipChordCount++);
        edit_.clipChordCodes[slot] = song.CodeOf(i);
        edit_.clipChordLengths[slot] = song.ChordLength(i);
    }
}

// All the checks come before ClearRangeKeepControls, so a refused paste leaves the melody events
// as they were.
void SongSpanCommands::PasteMelody(int firstBeat, int lastBeat) {
    const ChordRange range = MelodyChords(firstBeat, lastBeat);
    if (!range.Valid())
        return;
    MidiF1ChordData& song = *edit_.song;
    const int64_t from = song.chordStart[static_cast<size_t>(range.first)];
    const int64_t to = song.chordStart[static_cast<size_t>(range.end)];
    // A clip of exactly the range's length fits. A clip of 1920 ticks is refused for a range of
    // 1440.
    if (edit_.ClipLength() > to - from) {
        ShowNumberedError(kPasteTooLong);
        return;
    }
    const int track = MelodyTrack();
    if (track < 0) {
        ShowNumberedError(kUndefinedError);
        return;
    }
    // An empty clipboard would only wipe the range.
    if (edit_.clipEvents.empty())
        return;
    MidiF1TrackData& t = *song.tracks[static_cast<size_t>(track)];
    t.ClearRangeKeepControls(from, to);
    std::vector<MidiEvent> copies;
    // The copies are moved into the track, so the clipboard keeps its own events and can be pasted
    // again.
    for (const MidiEvent& event : edit_.clipEvents)
        copies.push_back(MidiEvent::CopyOf(event));
    t.InsertEventsAtTick(from, to, std::move(copies));
    song.Refresh(edit_.path);
}

// Transposes each clipboard note from the chord it was copied over to the chord it will land on,
// then pastes as usual.
void SongSpanCommands::PasteMelodyOnChord(int firstBeat, int lastBeat) {
    const ChordRange range = MelodyChords(firstBeat, lastBeat);
    if (!range.Valid())
        return;
    const MidiF1ChordData& song = *edit_.song;
    const int start = song.chordStart[static_cast<size_t>(range.first)];
    int64_t position = 0;
    int clipChord = 0;
    int target = range.first;
    for (MidiEvent& event : edit_.clipEvents) {
        // Added before the type test, because events other than notes also carry time that later
        // notes depend on.
        position += event.delta;
        if (event.type != kEventNote)
            continue;
        // Finds the source chord by adding up lengths until the sum passes the note. With lengths
        // 960 and 960, position 1000 is not below 960 but is below 1920, so chord 1 is used. A
        // note past the last length keeps the chord found before it.
        int64_t sum = 0;
        for (int c = 0; c < edit_.clipChordCount; ++c) {
            sum += edit_.clipChordLengths[static_cast<size_t>(c)];
            if (position < sum) {
                clipChord = c;
                break;
            }
        }
        // Finds the target chord with ticks measured from the start of the range, the same base as
        // position. For a range starting at 3840, a chord from 4800 to 5760 covers 960 to 1920,
        // which holds position 1000.
        for (int c = range.first; c < song.chordCount; ++c) {
            const int64_t from = song.chordStart[static_cast<size_t>(c)] - start;
            const int64_t to = song.chordStart[static_cast<size_t>(c) + 1] - start;
            if (position >= from && position < to) {
                target = c;
                break;
            }
        }
        ChordChangeShift shift;
        // The note keeps its pitch when ChordChangeIntervals returns false.
        if (ChordChangeIntervals(shift, edit_.clipChordCodes[static_cast<size_t>(clipChord)],
                                 song.CodeOf(target)))
            event.note = RemapNoteForChordChange(event.note, shift);
    }
    // PasteMelody reads the clipboard itself, so the notes have to be remapped before this call.
    PasteMelody(firstBeat, lastBeat);
}

// Works without splitting chords. The return value tells only whether a delayed melody track was
// found and processed as well; false doesn't mean that the melody kept its notes.
bool SongSpanCommands::DeleteMelodyNotes(int firstBeat, int lastBeat) {
    MidiF1ChordData& song = *edit_.song;
    const int track = MelodyTrack();
    if (track < 0) {
        ShowNumberedError(kUndefinedError);
        return false;
    }
    // Beats become ticks through division, with the last beat included. At 480 ticks per beat,
    // beats 4 to 7 give 1920 up to, but not including, 3840. The cast comes before the product, so
    // the multiplication is done in 64 bits.
    const int64_t from = static_cast<int64_t>(firstBeat) * song.division;
    const int64_t to = static_cast<int64_t>(lastBeat + 1) * song.division;
    RemoveNotesIn(*song.tracks[static_cast<size_t>(track)], from, to);
    const int delayed = song.FindTrackByChannel(kDelayedMelodyChannel);
    if (delayed < 0)
        return false;
    RemoveNotesIn(*song.tracks[static_cast<size_t>(delayed)], from, to);
    return true;
}

void SongSpanCommands::ComposeMelody(int firstBeat, int lastBeat) {
    ShowNumberedNotice(kComposeNotice);
    // The algorithm is chosen before the selection is split and re-composed, so the new choice is
    // in place for the first chord.
    ChooseMelodyAlgorithm(kPartMelody, editors_);
    const ChordRange range = SelectChords(firstBeat, lastBeat);
    if (range.Valid())
        RecomposeMelody(range.first, range.end);
}

// Returns 1 when the loop runs through, 0 when a delayed melody blocks it or a chord fails. With 8
// chords and end at 8, chords up to index 6 are re-composed and index 7 stays.
int SongSpanCommands::RecomposeMelody(int first, int end) {
    MidiF1ChordData& song = *edit_.song;
    if (song.ChannelHasNotes(kDelayedMelodyChannel) != 0) {
        ShowNumberedError(kDelaySet);
        return 0;
    }
    WaitCursor wait;
    // The last chord has no chord after it to lead into: it is never re-composed.
    for (int i = std::max(first, 0); i < end && i + 1 < song.chordCount; ++i)
        if (RecomposeBarMelody(edit_, i, state_) == 0)
            return 0;
    // The chord list is rebuilt before the progression is read from the song, and the cells are
    // refreshed last so that they show the result.
    song.Refresh(edit_.path);
    song.BuildChordList();
    ChordProgressionFromSong(song);
    RefreshChordCells();
    return 1;
}

// Fewer than two notes at any tick means no octave is set, so one is added; otherwise each tick is
// cut back to its first note. This goes by note count, not interval, so other simultaneous notes
// also count as an octave.
void SongSpanCommands::ToggleOctave() {
    MidiF1ChordData& song = *edit_.song;
    const int track = MelodyTrack();
    if (track < 0) {
        ShowNumberedError(kUndefinedError);
        return;
    }
    if (song.tracks[static_cast<size_t>(track)]->MaxNotesPerTick() < 2)
        TrackOctaveUp(song, track);
    else
        song.KeepFirstNoteAtEachTick(track);
}

void SongSpanCommands::RemoveMelodyDelay() {
    RemoveDelayTrack(kDelayedMelodyChannel, kNoDelayTrack);
}

// Uses the same test as ToggleOctave, and the two must change together or the button would
// announce the wrong action. Without a melody track it reads as not set.
std::string SongSpanCommands::OctaveCaption() const {
    const int track = MelodyTrack();
    if (track < 0)
        return "Set Octave";
    return edit_.song->tracks[static_cast<size_t>(track)]->MaxNotesPerTick() < 2 ? "Set Octave"
                                                                                 : "Remove Octave";
}

std::string SongSpanCommands::MelodyDelayCaption() const {
    return edit_.song->ChannelHasNotes(kDelayedMelodyChannel) != 0 ? "Remove Delay" : "Set Delay";
}

} // namespace zep
