/*
 * Adds notes and bends at the end of a track, removes empty notes and doubles notes an octave up.
 * The two methods that add notes first check for room and then pass their values through
 * NormaliseNoteArgs, which turns a note it cannot accept into note 0 with velocity 0.
 * DropEmptyNotes later takes such notes out.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kLowestSoundingNote = 13;
constexpr int kHighestDoubledNote = 115;

// Events already deleted go with them, as a compaction would take them.
bool IsEmptyNoteOrDeleted(const MidiEvent& event) {
    return event.type == kEventDeleted ||
           (event.type == kEventNote && (event.velocity == 0 || event.note == 0));
}

} // namespace

// The velocity is clamped before the note is tested. Note 10 with velocity 90 becomes 0 and 0, but
// with velocity -5 it keeps its number, since the velocity is 0 by then.
void NormaliseNoteArgs(int& note, int& velocity, int& duration) {
    duration = std::max(duration, 0);
    velocity = std::clamp(velocity, 0, 127);
    if (note < 0 || note > 127 || (note < kLowestSoundingNote && velocity != 0)) {
        note = 0;
        velocity = 0;
    }
}

int MidiTrackData::AppendPitchBend(int channel, int delta, int msb, int lsb) {
    return Append(MidiEvent::PitchBend(channel, msb, lsb, delta)) >= 0 ? 1 : 0;
}

int MidiTrackData::AddNote(int channel, int delta, int note, int velocity, int duration) {
    if (!HasRoomFor(1))
        return 0;
    NormaliseNoteArgs(note, velocity, duration);
    // With duration 1 an empty note is not removed for its length by OnOffToNotes; NotesToOnOff
    // still drops it for its velocity.
    if (note == 0 && velocity == 0)
        duration = 1;
    return AppendNote(channel, delta, note, velocity, duration);
}

int MidiTrackData::AddClampedNote(int channel, int delta, int note, int velocity, int duration) {
    if (!HasRoomFor(1))
        return 0;
    NormaliseNoteArgs(note, velocity, duration);
    return AppendNote(channel, delta, note, velocity, duration);
}

int MidiTrackData::DropEmptyNotes() {
    return RemoveWhere(IsEmptyNoteOrDeleted);
}

// Doubles sounding notes from 1 to 115, as 115 + 12 is 127, the highest MIDI note. If an insertion
// fails, the notes doubled so far stay.
void MidiTrackData::DoubleOctaveUp() {
    if (state != kTrackStateNotes) {
        ShowMessage(kF1TrackErrorText);
        return;
    }
    for (int i = 0; i < EventCount(); ++i) {
        const MidiEvent& event = events_[i];
        if (event.type != kEventNote || event.note < 1 || event.note > kHighestDoubledNote ||
            event.velocity <= 0)
            continue;
        MidiEvent copy = MidiEvent::CopyOf(event);
        copy.delta = 0;
        copy.note += 12;
        if (InsertEvent(i, kInsertBehind, std::move(copy)) < 0)
            return;
        // Steps over the copy; otherwise 72, made from 60, would itself be doubled to 84, and so
        // on.
        ++i;
    }
}

} // namespace zep
