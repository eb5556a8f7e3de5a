#include "music/common/Messages.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

namespace {

bool IsPlayedNote(const MidiEvent& event) {
    return event.type == kEventNote;
}

// Of the notes struck together, the lower ones go.
void KeepHighestOfGroup(MidiTrackData& track, const std::vector<int>& group) {
    if (group.size() < 2)
        return;
    int highest = 0;
    for (int index : group)
        highest = std::max(highest, track.Event(index).note);
    for (int index : group) {
        if (track.Event(index).note < highest)
            track.Event(index).type = kEventDeleted;
    }
}

} // namespace

int MidiF1TrackData::CutOverlappingSameNotes() {
    if (state != kTrackStateNotes) {
        ShowMessage(kF1TrackErrorText);
        return 0;
    }
    std::vector<int64_t> ticks = Ticks();
    for (int i = 0; i < EventCount(); ++i) {
        MidiEvent& note = Event(i);
        if (!IsPlayedNote(note))
            continue;
        for (int j = i + 1; j < EventCount(); ++j) {
            int64_t walked = ticks[static_cast<size_t>(j)] - ticks[static_cast<size_t>(i)];
            if (walked >= note.duration)
                break;
            const MidiEvent& other = Event(j);
            if (IsPlayedNote(other) && other.channel == note.channel && other.note == note.note) {
                note.duration = ToDelta(walked);
                if (walked == 0)
                    note.type = kEventDeleted;
                break;
            }
        }
    }
    Compact();
    return 1;
}

int MidiF1TrackData::KeepHighestNote() {
    if (state != kTrackStateNotes) {
        ShowMessage(kF1TrackErrorText);
        return 0;
    }
    // A tick's group closes at the next tick, or at the end of the track.
    std::vector<int> group;
    for (int i = 0; i < EventCount(); ++i) {
        if (Event(i).delta != 0) {
            KeepHighestOfGroup(*this, group);
            group.clear();
        }
        if (IsPlayedNote(Event(i)))
            group.push_back(i);
    }
    KeepHighestOfGroup(*this, group);
    Compact();

    // Each note lasts at most to the next one; the last one at most to the track's end, but a
    // track ending on the last note's own tick leaves that note whole.
    std::vector<int64_t> ticks = Ticks();
    int64_t end = ticks.empty() ? 0 : ticks.back();
    int64_t nextNote = -1;
    for (int i = EventCount() - 1; i >= 0; --i) {
        MidiEvent& event = Event(i);
        if (!IsPlayedNote(event))
            continue;
        int64_t tick = ticks[static_cast<size_t>(i)];
        bool lastNote = nextNote < 0;
        int64_t distance = lastNote ? end - tick : nextNote - tick;
        nextNote = tick;
        if (distance >= event.duration || (lastNote && distance == 0))
            continue;
        if (distance == 0)
            event.type = kEventDeleted;
        else
            event.duration = ToDelta(distance);
    }
    Compact();
    return 1;
}

} // namespace zep
