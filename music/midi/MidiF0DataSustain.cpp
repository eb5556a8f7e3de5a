/*
 * Turns sustain pedal events into longer notes. The song goes to on/off form, each event passes
 * through a writer that holds note-offs back while its channel's pedal is down, and the result is
 * paired into notes again. Swallowed events leave their delta in `carried_`, which the next
 * written event takes up, so the remaining events keep their ticks.
 */
#include "music/midi/MidiF0Data.h"
#include "music/midi/NoteStateTable.h"

#include <array>

namespace zep {

namespace {

constexpr int kControlSustain = 64;

// Rebuilds an on/off track with the pedal written into its note-offs.
class PedalWriter {
public:
    explicit PedalWriter(MidiTrackData& out) : out_(out) {}

    // Takes the events in track order. A note-on at delta 0, pedal down at 10, note-off at 20 and
    // pedal up at 30 come out as the note-on and one note-off at delta 60, so the note lasts 60
    // ticks instead of 30.
    void Take(MidiEvent event) {
        int channel = event.channel;
        bool onChannel = channel >= 0 && channel < kNoteStateChannels;
        if (onChannel && IsControlOf(event, kControlSustain)) {
            carried_ += event.delta;
            // Any value other than 0 counts as pedal down.
            down_[static_cast<size_t>(channel)] = event.value != 0;
            if (event.value == 0)
                Release(channel);
            return;
        }
        if (onChannel && down_[static_cast<size_t>(channel)]) {
            if (IsNoteOffEvent(event)) {
                carried_ += event.delta;
                held_.Set(channel, event.note);
                return;
            }
            if (IsNoteOnEvent(event) && held_.IsSet(channel, event.note)) {
                // Struck again: the held note ends here. The new stroke gets its own note-off, so
                // it no longer counts as held.
                MidiEvent noteOff;
                noteOff.SetNoteOff(channel, event.note);
                // The note-off takes over the delta and the new stroke follows with 0, so both
                // fall on the tick of the stroke.
                noteOff.delta = event.delta;
                Put(std::move(noteOff));
                held_.Reset(channel, event.note);
                event.delta = 0;
            }
        }
        // Held notes must end in front of End of Track. Its delta goes to `carried_` first, so the
        // first note-off takes the time, or End of Track itself when nothing is held.
        if (IsEndOfTrack(event)) {
            int64_t delta = event.delta;
            event.delta = 0;
            carried_ += delta;
            for (int c = 0; c < kNoteStateChannels; ++c)
                Release(c);
        }
        Put(std::move(event));
    }

    // Notes of a track without End of Track end behind its last event.
    void Finish() {
        for (int c = 0; c < kNoteStateChannels; ++c)
            Release(c);
    }

private:
    // The first note-off written takes the carried time; the others follow on the same tick with
    // delta 0.
    void Release(int channel) {
        for (int note = kNoteStateNotes - 1; note >= 0; --note) {
            if (!held_.IsSet(channel, note))
                continue;
            MidiEvent noteOff;
            noteOff.SetNoteOff(channel, note);
            Put(std::move(noteOff));
            held_.Reset(channel, note);
        }
    }

    void Put(MidiEvent event) {
        event.delta = ToDelta(event.delta + carried_);
        carried_ = 0;
        out_.Append(std::move(event));
    }

    MidiTrackData& out_;
    std::array<bool, kNoteStateChannels> down_{};
    NoteStateTable held_;
    int64_t carried_ = 0;
};

} // namespace

void MidiF0Data::ApplySustainPedal() {
    // When the note-offs cannot be made, the song's state remains notes and the pedal events stay.
    if (!RequireState(kTrackStateNotes) || NotesToOnOff() == 0)
        return;
    MidiTrackData pedalled = MidiTrackData::WithState(kTrackStateOnOff);
    PedalWriter writer(pedalled);
    // Moving the events out empties the old track, which is why it is replaced as a whole
    // afterwards.
    for (int i = 0; i < track->EventCount(); ++i)
        writer.Take(std::move(track->Event(i)));
    writer.Finish();
    *track = std::move(pedalled);
    OnOffToNotes();
}

} // namespace zep
