/*
 * Reorders events that share a tick and never moves one to another tick. A tick is a run of events
 * in which those after the first have delta 0. ArrangeEachTick finds the runs and repairs the
 * deltas after each rearrangement, so the functions built on it need only say which events go
 * first. Events that are not told apart keep their order. Methods that deal with note-ons and
 * note-offs through RequireState need the on/off form.
 */
#include "music/common/Messages.h"
#include "music/common/TextHelpers.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

namespace {

using EventList = std::vector<MidiEvent>;

// Rearranges the events of every tick with `arrange`; the tick's first position keeps its delta.
template <class Arrange> void ArrangeEachTick(EventList& events, Arrange arrange) {
    size_t begin = 0;
    while (begin < events.size()) {
        // The first event belongs to the run whatever its delta is, so the loop also moves on at a
        // track that begins with delta 0.
        size_t end = begin + 1;
        while (end < events.size() && events[end].delta == 0)
            ++end;
        if (end - begin > 1) {
            int delta = events[begin].delta;
            arrange(events.begin() + begin, events.begin() + end);
            // Deltas travel with their events. If a bend with delta 0 moves in front of a note-on
            // with delta 24, the bend must get the 24 and the note-on 0, or the tick would shift.
            events[begin].delta = delta;
            for (size_t i = begin + 1; i < end; ++i)
                events[i].delta = 0;
        }
        begin = end;
    }
}

// Most ticks are in order already; stable_partition would take a buffer for each of them.
template <class Pick> void StablePartition(EventList::iterator begin, EventList::iterator end, Pick pick) {
    if (!std::is_partitioned(begin, end, pick))
        std::stable_partition(begin, end, pick);
}

template <class Pick> void MoveToTickStart(EventList& events, Pick pick) {
    ArrangeEachTick(events, [&](EventList::iterator begin, EventList::iterator end) {
        StablePartition(begin, end, pick);
    });
}

// An empty list matches every event, even one without text.
bool MatchesOneOf(const std::string& text, std::string_view patterns) {
    // A list of nothing but '*' counts as matching everything too, without looking at the text.
    return patterns.find_first_not_of('*') == std::string_view::npos || MatchPatternList(text, patterns) == 1;
}

// Each note-off goes in front of the tick's first note-on; nothing else changes its order.
void OrderNoteOffsInTick(EventList::iterator begin, EventList::iterator end) {
    // Sorting starts at the first note-on, so what stands before it stays. Off A, control, On B,
    // Off C becomes Off A, control, Off C, On B. In a tick without a note-on nothing moves.
    auto firstOn = std::find_if(begin, end, [](const MidiEvent& event) { return IsNoteOnEvent(event); });
    StablePartition(firstOn, end, [](const MidiEvent& event) { return IsNoteOffEvent(event); });
}

} // namespace

void MidiTrackData::MoveSysExToTickStart() {
    MoveToTickStart(events_, [](const MidiEvent& event) {
        return event.type == kEventSysEx || event.type == kEventSysExEscape;
    });
}

// Needs the on/off form because anything but a note-on, a note-off or the End of Track counts as a
// control; a kEventNote would be moved along with them.
void MidiTrackData::MoveControlsBeforeNotes() {
    if (!RequireState(kTrackStateOnOff))
        return;
    MoveToTickStart(events_, [](const MidiEvent& event) {
        return event.type != kEventNoteOn && event.type != kEventNoteOff && !IsEndOfTrack(event);
    });
}

void MidiTrackData::OrderNoteOffsFirst() {
    if (!RequireState(kTrackStateOnOff))
        return;
    ArrangeEachTick(events_, OrderNoteOffsInTick);
}

// In the on/off form each tick ends up as SysEx, other controls, note-offs, note-ons and then the
// End of Track.
void MidiTrackData::PutInPlayingOrder() {
    MoveControlsBeforeNotes();
    MoveSysExToTickStart();
    OrderNoteOffsFirst();
}

// Does the work of OrderNoteOffsFirst for the single tick around `index`, without walking the
// track. With deltas 24, 0, 0, 48 and index 2 it covers positions 0 to 2.
void MidiTrackData::OrderNoteOffsInTickOf(int index) {
    if (index < 0 || index >= EventCount())
        return;
    int begin = index;
    while (begin > 0 && events_[begin].delta == 0)
        --begin;
    int end = index + 1;
    while (end < EventCount() && events_[end].delta == 0)
        ++end;
    int delta = events_[begin].delta;
    OrderNoteOffsInTick(events_.begin() + begin, events_.begin() + end);
    events_[begin].delta = delta;
    for (int i = begin + 1; i < end; ++i)
        events_[i].delta = 0;
}

void MidiTrackData::MoveEventsToTickStart(int type, int subType, std::string_view patterns) {
    MoveToTickStart(events_, [&](const MidiEvent& event) {
        // The subType -1 stands for any. The text is made only for events that pass the first two
        // tests.
        return event.type == type && (subType == -1 || event.subType == subType) &&
               MatchesOneOf(EventText(event), patterns);
    });
}

} // namespace zep
