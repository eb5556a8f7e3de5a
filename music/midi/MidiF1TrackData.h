#pragma once

#include "music/midi/MidiTrackData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

// A track of a format-1 song. Every constructor clears the warn-once flag of the pitch-bend range
// reader, so that its warning appears once per song read.
class MidiF1TrackData : public MidiTrackData {
public:
    MidiF1TrackData();
    // The chunk at the offset of the image.
    static MidiF1TrackData FromMtrk(std::span<const uint8_t> image, int offset);
    // A copy of a track in notes form.
    static MidiF1TrackData FromTrack(const MidiTrackData& track);
    static MidiF1TrackData NewWithState(int state);
    // A track of the events, in their order.
    static MidiF1TrackData FromEvents(std::vector<MidiEvent> events, int state);

    // 1 for an empty track or one of several events that are all meta events.
    int IsMetaOnly() const;
    // A GS use-for-rhythm-part message for the channel as the first event.
    int InsertGsRhythmPart(int on, int channel);
    static void ShowError(int code);

    // Reductions for ringtones. The controller and pitch-bend thinning work in on/off form and
    // bring a notes track back to notes; the others want the form they name. A track in another
    // form shows the track error and is left alone (result 0).
    // Of two changes of a controller not in the keep list with nothing heard between them, the
    // later goes; so does a change to the value already in force.
    int RemoveRedundantControllers(std::span<const int> keep);
    // Of two pan changes with no note-on or note-off between them, the earlier goes.
    int RemoveRedundantPan();
    // Volume, expression, their fine parts and pan: the first change of a tick stays, and changes to
    // the value in force go. On/off or notes form.
    int RemoveDuplicateMixControllers();
    int ThinPitchBends();
    // The pitch-bend range in semitones set by registered parameter 0/0; 12 when none is.
    int GetBendRange() const;
    // Notes form: every bend becomes a note transposed by whole semitones, bends and modulation go.
    int BendsToNotes(int range);
    // Notes form: a note ends where the next stroke of its key on its channel begins.
    int CutOverlappingSameNotes();
    // Notes form: only the highest note of each tick stays, each lasting at most to the next note.
    int KeepHighestNote();

    // Editing of notes tracks; ticks are absolute.
    // Returns how many notes went.
    int RemoveNotes();
    int MaxNotesPerTick() const;
    int CountProgramChanges() const;
    // Copies of the events of the ticks [from, to), the first delta counted from `from`; at most
    // kMaxEventListLength. Returns how many.
    int CopyEventsInRange(int64_t from, int64_t to, std::vector<MidiEvent>& list) const;
    // Puts the list at the tick, behind the events already there; the events after it keep their
    // times while the list ends by endTick. Behind the last event the End of Track moves to where
    // the inserted notes end.
    int InsertEventsAtTick(int64_t tick, int64_t endTick, std::vector<MidiEvent> list);
    // Removes the ticks [from, to) but their control and program changes, which move to the tick
    // before; later events keep their times.
    int ClearRangeKeepControls(int64_t from, int64_t to);
};

inline constexpr int kMaxEventListLength = 1024;
inline constexpr int kThinToZeroVoices = 0x2E00000C;

void ClearBendRangeWarning();
// True the first time it is asked since the last clear.
bool FirstBendRangeWarning();

} // namespace zep
