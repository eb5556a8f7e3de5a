/*
 * Edits and measures notes tracks by absolute tick, although the events store only the delta to
 * the one before. An edit therefore works out absolute ticks first, changes events, and then
 * corrects the delta of the first event behind the change, so that later events stay where they
 * were. Removed events are marked and go in a compaction at the end, which also passes on the time
 * they carry. Notes hold their own duration, so no note-off has to be found or moved.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kGeneralError = 0;

bool IsKeptControl(const MidiEvent& event) {
    return event.type == kEventControlChange || event.type == kEventProgramChange;
}

// How long the inserted notes still sound after the last inserted event.
class SoundingTail {
public:
    void Follow(const MidiEvent& event) {
        // Time passes before the new note is weighed. A note of 480 followed 120 ticks later by
        // one of 240 leaves a tail of 360, since the first still sounds longer.
        tail_ -= event.delta;
        if (event.type == kEventNote)
            tail_ = std::max<int64_t>(tail_, event.duration);
    }
    // The tail goes negative when events run on past the last sounding note; then nothing is left
    // to wait for.
    int64_t Ticks() const { return std::max<int64_t>(tail_, 0); }

private:
    int64_t tail_ = 0;
};

} // namespace

int MidiF1TrackData::RemoveNotes() {
    int removed = 0;
    for (int i = 0; i < EventCount(); ++i) {
        if (Event(i).type == kEventNote) {
            Event(i).type = kEventDeleted;
            ++removed;
        }
    }
    Compact();
    return removed;
}

int MidiF1TrackData::MaxNotesPerTick() const {
    int most = 0;
    int count = 0;
    for (int i = 0; i < EventCount(); ++i) {
        const MidiEvent& event = Event(i);
        // A non-zero delta opens a new tick, so the group counted so far is complete. Only notes
        // struck on the tick count, not those still held from before.
        if (event.delta != 0) {
            most = std::max(most, count);
            count = 0;
        }
        if (event.type == kEventNote)
            ++count;
    }
    // The last tick counts too, even when nothing follows it.
    return std::max(most, count);
}

int MidiF1TrackData::CountProgramChanges() const {
    int count = 0;
    for (int i = 0; i < EventCount(); ++i)
        count += Event(i).type == kEventProgramChange ? 1 : 0;
    return count;
}

int MidiF1TrackData::CopyEventsInRange(int64_t from, int64_t to, std::vector<MidiEvent>& list) const {
    list.clear();
    int64_t tick = 0;
    // Makes the first delta relative to the range: with from 480, events at 500 and 530 get deltas
    // 20 and 30.
    int64_t previous = from;
    for (int i = 0; i < EventCount(); ++i) {
        tick += Event(i).delta;
        if (tick >= to)
            break;
        if (tick < from)
            continue;
        // The error appears only when one more event of the range is waiting; the first
        // kMaxEventListLength copies are still returned.
        if (static_cast<int>(list.size()) == kMaxEventListLength) {
            ShowErrorCode(kGeneralError);
            break;
        }
        MidiEvent copy = MidiEvent::CopyOf(Event(i));
        copy.delta = ToDelta(tick - previous);
        previous = tick;
        list.push_back(std::move(copy));
    }
    return static_cast<int>(list.size());
}

int MidiF1TrackData::InsertEventsAtTick(int64_t tick, int64_t endTick, std::vector<MidiEvent> list) {
    if (list.empty())
        return 0;
    if (static_cast<int>(list.size()) > kMaxEventListLength) {
        ShowMessage(kF1TrackErrorText);
        list.resize(kMaxEventListLength);
    }
    // A negative delta would put an event before its predecessor, so it is raised to 0 and the
    // insertion goes on.
    if (std::any_of(list.begin(), list.end(), [](const MidiEvent& event) { return event.delta < 0; })) {
        ShowErrorCode(kGeneralError);
        for (MidiEvent& event : list)
            event.delta = std::max(event.delta, 0);
    }
    // The extra one is the placeholder, which takes a slot until the compaction.
    if (!HasRoomFor(static_cast<int>(list.size()) + 1)) {
        ShowMessage(kTrackLargeData);
        return 0;
    }
    std::vector<int64_t> ticks = Ticks();
    int after = -1;
    // The last event is left out of the search, so a tick at or behind all the others takes the
    // second branch. The strict comparison places the list after events already on that tick.
    for (int i = 0; i + 1 < EventCount(); ++i) {
        if (ticks[static_cast<size_t>(i)] > tick) {
            after = i;
            break;
        }
    }

    // A deleted placeholder carries the time up to the tick; compaction hands it to the first
    // inserted event.
    MidiEvent placeholder;
    if (after >= 0) {
        int64_t previous = after > 0 ? ticks[static_cast<size_t>(after - 1)] : 0;
        int64_t gap = ticks[static_cast<size_t>(after)] - tick;
        // Reports that the next old event starts before endTick, but inserts all the same.
        if (gap < endTick - tick)
            ShowErrorCode(kGeneralError);
        Event(after).delta = ToDelta(gap);
        placeholder.delta = ToDelta(tick - previous);
        int at = InsertEvent(after, kInsertInFront, std::move(placeholder)) + 1;
        for (MidiEvent& event : list) {
            MidiEvent& old = Event(at);
            // Each inserted delta is taken from the old event behind the list. With old events at
            // 0 and 480 and deltas 0 and 120 inserted at 100, the gap of 380 shrinks to 260, and
            // 100 + 120 + 260 is 480 again. Once the gap is used up the delta stays 0 and later
            // events move back by the excess.
            old.delta = std::max(old.delta - event.delta, 0);
            at = InsertEvent(at, kInsertInFront, std::move(event)) + 1;
        }
    } else {
        int last = EventCount() - 1;
        int64_t secondToLast = last > 0 ? ticks[static_cast<size_t>(last - 1)] : 0;
        placeholder.delta = ToDelta(tick - secondToLast);
        int at = last >= 0 ? last : 0;
        SoundingTail tail;
        at = InsertEvent(at, kInsertInFront, std::move(placeholder)) + 1;
        for (MidiEvent& event : list) {
            tail.Follow(event);
            at = InsertEvent(at, kInsertInFront, std::move(event)) + 1;
        }
        // The old delta was counted from an event that no longer comes directly before, so End of
        // Track is placed anew behind the list.
        if (last >= 0 && IsEndOfTrack(Event(EventCount() - 1)))
            Event(EventCount() - 1).delta = ToDelta(tail.Ticks());
    }
    Compact();
    return 1;
}

int MidiF1TrackData::ClearRangeKeepControls(int64_t from, int64_t to) {
    std::vector<int64_t> ticks = Ticks();
    int count = EventCount();
    int begin = 0;
    while (begin < count && ticks[static_cast<size_t>(begin)] < from)
        ++begin;
    int end = begin;
    while (end < count && ticks[static_cast<size_t>(end)] < to)
        ++end;
    // The last event, End of Track, always stays.
    end = std::min(end, count - 1);
    if (begin >= count || end <= begin)
        return 0;
    int64_t removed = 0;
    for (int i = begin; i < end; ++i) {
        MidiEvent& event = Event(i);
        // Kept changes get delta 0 and so fall on the tick of the last event before the range, or
        // on tick 0 when there is none.
        removed += event.delta;
        event.delta = 0;
        if (!IsKeptControl(event))
            event.type = kEventDeleted;
    }
    // The first event behind the range takes over the time. Clearing 50 to 200 with events at 0,
    // 100, 150 and 300 adds 150 to a delta of 150, and the last stays at 300.
    Event(end).delta = ToDelta(Event(end).delta + removed);
    Compact();
    return 1;
}

} // namespace zep
