/*
 * Holds a track's event list and the basic edits on it. Since an event stores just its distance
 * from the one before, removing, swapping or moving one also mends the deltas around it, and
 * insertion by tick sums deltas to find its place. The copying methods check the source's state
 * and then stamp it on the target; the edits leave the state alone. Insertions ask for room before
 * they change the list.
 */
#include "music/midi/MidiTrackData.h"

#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <limits>

namespace zep {

MidiTrackData::MidiTrackData() = default;

MidiTrackData::~MidiTrackData() {
    WarnLongDataGoing();
}

void MidiTrackData::WarnLongDataGoing() const {
    // Once a track, not once an event: a file of many long messages would raise a box for each.
    if (std::any_of(events_.begin(), events_.end(), [](const auto& event) {
            // A length equal to kEventDataSize already counts as long; events with the
            // sequencer-specific subtype are passed over.
            return event.dataLength >= kEventDataSize && event.subType != kMetaSequencerSpecific;
        }))
        ShowMessage(kTrackError);
}

void MidiTrackData::ReleaseEvents() {
    WarnLongDataGoing();
    // Swapping with an empty vector gives the memory back, which clear() need not do. The check
    // above must run first, as it reads the events; the destructor then finds none and shows no
    // second box.
    std::vector<MidiEvent>().swap(events_);
}

MidiTrackData MidiTrackData::WithState(int initialState) {
    MidiTrackData track;
    track.state = initialState;
    return track;
}

void MidiTrackData::CopyEventsFrom(const MidiTrackData& source) {
    events_.clear();
    events_.reserve(source.events_.size());
    for (const auto& event : source.events_)
        events_.push_back(MidiEvent::CopyOf(event));
}

MidiTrackData MidiTrackData::CopyOf(const MidiTrackData& source) {
    MidiTrackData track;
    track.CopyNotesFrom(source);
    return track;
}

void MidiTrackData::CopyNotesFrom(const MidiTrackData& source) {
    CopyInState(source, kTrackStateNotes);
}

void MidiTrackData::CopyOnOffFrom(const MidiTrackData& source) {
    CopyInState(source, kTrackStateOnOff);
}

void MidiTrackData::CopyInState(const MidiTrackData& source, int wanted) {
    if (!source.RequireState(wanted))
        return;
    // CopyEventsFrom clears the target before it reads, so copying a track onto itself would lose
    // its events.
    if (&source != this)
        CopyEventsFrom(source);
    state = wanted;
}

bool MidiTrackData::RequireState(int wanted) const {
    if (state == wanted)
        return true;
    ShowMessage(kTrackInternalError);
    return false;
}

bool MidiTrackData::RequireNotesOrOnOff() const {
    if (state == kTrackStateNotes || state == kTrackStateOnOff)
        return true;
    ShowMessage(kTrackInternalError);
    return false;
}

void MidiTrackData::ShowFull() const {
    ShowMessage(kTrackLargeData);
}

int64_t MidiTrackData::TickOf(int index) const {
    int64_t tick = 0;
    for (int i = 0; i <= index && i < EventCount(); ++i)
        tick += events_[i].delta;
    return tick;
}

std::vector<int64_t> MidiTrackData::Ticks() const {
    std::vector<int64_t> ticks(events_.size());
    int64_t tick = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        tick += events_[i].delta;
        ticks[i] = tick;
    }
    return ticks;
}

void MidiTrackData::SetTicks(const std::vector<int64_t>& ticks) {
    int64_t previous = 0;
    for (size_t i = 0; i < events_.size() && i < ticks.size(); ++i) {
        // Ticks 0, 100, 100, 250 become deltas 0, 100, 0, 150.
        events_[i].delta = ToDelta(ticks[i] - previous);
        previous = ticks[i];
    }
}

int MidiTrackData::InsertEvent(int index, int mode, MidiEvent event) {
    if (!CheckRoom(1))
        return -1;
    // The new event keeps its own delta and no neighbour's is reduced, so the events behind it
    // move later by that much.
    int at = std::clamp(mode == kInsertInFront ? index : index + 1, 0, EventCount());
    events_.insert(events_.begin() + at, std::move(event));
    return at;
}

int MidiTrackData::RemoveEvent(int index) {
    if (index < 0 || index >= EventCount())
        return EventCount();
    // With deltas 10, 20, 30, removing the middle event leaves 10 and 50, so the third stays at
    // tick 60. This must come before the erase, which shifts the indices.
    if (index + 1 < EventCount())
        events_[index + 1].delta = ToDelta(int64_t{events_[index + 1].delta} + events_[index].delta);
    events_.erase(events_.begin() + index);
    return EventCount();
}

int MidiTrackData::Compact() {
    if (CompactWhere([](const MidiEvent&) { return false; }))
        ShowMessage(kTrackInternalError);
    return EventCount();
}

int MidiTrackData::Clear() {
    int old = EventCount();
    events_.clear();
    return old;
}

void MidiTrackData::SwapEvents(int i, int j) {
    if (i == j || i < 0 || j < 0 || i >= EventCount() || j >= EventCount())
        return;
    std::swap(events_[i], events_[j]);
    // Swapping the deltas back leaves each position at its tick; just the contents trade places.
    std::swap(events_[i].delta, events_[j].delta);
}

void MidiTrackData::MoveEvent(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= EventCount() || to >= EventCount())
        return;
    int low = std::min(from, to);
    int high = std::max(from, to);
    std::vector<int32_t> deltas;
    for (int i = low; i <= high; ++i)
        deltas.push_back(events_[i].delta);
    // Moving 0 to 2 turns A B C into B C A; the saved deltas then go back by position, not by
    // event.
    if (from < to)
        std::rotate(events_.begin() + from, events_.begin() + from + 1, events_.begin() + to + 1);
    else
        std::rotate(events_.begin() + to, events_.begin() + from, events_.begin() + from + 1);
    for (int i = low; i <= high; ++i)
        events_[i].delta = deltas[static_cast<size_t>(i - low)];
}

int MidiTrackData::InsertAtTick(int64_t tick, MidiEvent event, int mode) {
    return InsertAtTickOwned(tick, std::move(event), mode);
}

int MidiTrackData::InsertAtTickOwned(int64_t tick, MidiEvent event, int mode) {
    int count = EventCount();
    bool endOfTrack = IsEndOfTrack(event);
    // An End of Track meeting the track's own one only moves that one; it needs no room.
    bool mergesIntoEnd = endOfTrack && count > 0 && IsEndOfTrack(events_.back());
    if (tick == -1) {
        if (!CheckRoom(1))
            return 0;
        if (count == 0) {
            event.delta = 0;
            AppendOwned(std::move(event));
            return 1;
        }
        event.delta = events_.back().delta;
        events_.back().delta = 0;
        events_.insert(events_.end() - 1, std::move(event));
        return 1;
    }
    tick = std::max<int64_t>(tick, 0);

    int64_t before = 0;
    for (int i = 0; i + 1 < count; ++i) {
        int64_t at = before + events_[i].delta;
        if (at >= tick) {
            if (!CheckRoom(1))
                return 0;
            // If the event found is at tick 100, `before` is 0 and the wanted tick is 60, its
            // delta splits into 60 and 40 and it stays at 100.
            event.delta = ToDelta(tick - before);
            events_[i].delta = ToDelta(at - tick);
            events_.insert(events_.begin() + i, std::move(event));
            if (mode == kInsertInFront)
                return 1;
            // Steps the new event behind those sharing its tick. SwapEvents keeps deltas with
            // positions, so the times hold; a nonzero delta means a later tick, and End of Track
            // has to remain behind.
            for (int k = i; k + 1 < EventCount(); ++k) {
                const MidiEvent& next = events_[k + 1];
                if (next.delta != 0 || IsEndOfTrack(next))
                    break;
                SwapEvents(k, k + 1);
            }
            return 1;
        }
        before = at;
    }

    // The tick lies beyond every event but the last; `before` is the tick of the second-to-last.
    if (!mergesIntoEnd && !CheckRoom(1))
        return 0;
    if (count == 0) {
        event.delta = ToDelta(tick);
        AppendOwned(std::move(event));
        return 1;
    }
    MidiEvent& last = events_.back();
    int64_t lastTick = before + last.delta;
    if (mergesIntoEnd) {
        // The end can move either way: with `before` 100, tick 130 gives it delta 30 wherever it
        // stood, and the event passed in is not added.
        last.delta = ToDelta(tick - before);
        return 1;
    }
    if (endOfTrack) {
        if (tick < lastTick) {
            // The track already reaches beyond the tick; the end goes behind its last event.
            ShowMessage(kTrackError);
            tick = lastTick;
        }
        event.delta = ToDelta(tick - lastTick);
        AppendOwned(std::move(event));
        return 1;
    }
    event.delta = ToDelta(tick - before);
    // With `before` 100 and the last event at 150, tick 120 gives deltas 20 and 30. Tick 200 gives
    // 100 and 0, pushing the last event to 200, still behind the new one.
    last.delta = ToDelta(std::max<int64_t>(lastTick - tick, 0));
    events_.insert(events_.end() - 1, std::move(event));
    return 1;
}

MidiEvent* MidiTrackData::AppendEndOfTrackAt(int delta) {
    // An end already in place is returned as it is, and `delta` goes unused.
    if (!events_.empty() && IsEndOfTrack(events_.back()))
        return &events_.back();
    if (!CheckRoom(1))
        return nullptr;
    MidiEvent event;
    event.type = kEventMeta;
    event.subType = kMetaEndOfTrack;
    event.delta = delta;
    event.data[0] = 0xFF;
    event.data[1] = 0x2F;
    event.data[2] = 0x00;
    event.dataLength = 3;
    AppendOwned(std::move(event));
    return &events_.back();
}

int MidiTrackData::EnsureEndOfTrack() {
    // Going backwards keeps the indices still to visit valid through each removal. The search
    // starts before the last event, so an end already there stays.
    for (int i = EventCount() - 2; i >= 0; --i) {
        if (IsEndOfTrack(events_[i]))
            RemoveEvent(i);
    }
    return AppendEndOfTrackAt(0) != nullptr ? 1 : 0;
}

} // namespace zep
