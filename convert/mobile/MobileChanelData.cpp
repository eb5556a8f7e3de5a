/*
 * Holds the events of one song channel and the edits made on them. Times are kept as deltas, so
 * methods that need a position add them up as they walk the list. Methods that append or insert
 * first ask CheckRoom, which shows the message itself, so their callers only have to look at the
 * returned 0. The removing methods go through shared helpers, with just the condition chosen here.
 */
#include "convert/mobile/MobileChanelData.h"

#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

MobileChanelData::MobileChanelData(int voiceIndex, int voiceKind) : index(voiceIndex), kind(voiceKind) {}

MobileChanelData::MobileChanelData(const MobileChanelData& other)
    : index(other.index), kind(other.kind), used(other.used) {
    events_.reserve(other.events_.size());
    for (const MusicEvent& event : other.events_)
        events_.emplace_back().CopyFrom(event);
}

// The events are added behind those already here. When room runs out it stops with 0, keeping the
// fields and the events taken so far.
int MobileChanelData::AssignFrom(const MobileChanelData& other) {
    index = other.index;
    kind = other.kind;
    used = other.used;
    for (const MusicEvent& event : other.events_) {
        if (AppendEvent(event) == 0)
            return 0;
    }
    return 1;
}

bool MobileChanelData::CheckRoom() const {
    if (!IsFull())
        return true;
    ShowMessage(kChanelDataError);
    return false;
}

int MobileChanelData::AppendEvent(const MusicEvent& event) {
    if (!CheckRoom())
        return 0;
    events_.emplace_back().CopyFrom(event);
    return 1;
}

int MobileChanelData::AppendEventWithDelta(int delta, const MusicEvent& event) {
    if (AppendEvent(event) == 0)
        return 0;
    // Set on the new copy, so the event passed in keeps its own delta.
    events_.back().delta = delta;
    return 1;
}

int MobileChanelData::AppendMeta(int delta, int code, int value) {
    if (!CheckRoom())
        return 0;
    events_.push_back(MobileMeta(delta, code, value));
    return 1;
}

int MobileChanelData::AppendNote(int delta, int note, int duration, int velocity) {
    // The range check only shows the message; the note is still added, and a 0 comes only from a
    // full channel.
    if (note < 0 || note > 127)
        ShowMessage(kChanelDataError);
    if (!CheckRoom())
        return 0;
    events_.push_back(MobileNote(delta, note, duration, velocity));
    return 1;
}

int MobileChanelData::InsertMeta(int at, int delta, int code, int value) {
    return InsertEventAt(at, kInsertInFront, MobileMeta(delta, code, value));
}

int MobileChanelData::InsertEventAt(int at, int mode, MusicEvent event) {
    if (!CheckRoom())
        return 0;
    InsertEventInto(events_, at, mode, std::move(event));
    return 1;
}

// Gives the value of the first match. -1 means there is none, so it can't be told from a stored
// -1.
int MobileChanelData::FindMeta(int code) const {
    for (const MusicEvent& event : events_) {
        if (IsMobileMeta(event, code))
            return event.value;
    }
    return -1;
}

// Changes the first match only and adds nothing when there is none; 0 tells the caller to insert
// one.
int MobileChanelData::SetMeta(int code, int value) {
    for (MusicEvent& event : events_) {
        if (IsMobileMeta(event, code)) {
            event.value = value;
            return 1;
        }
    }
    return 0;
}

int MobileChanelData::FirstNoteIndex(int mode) const {
    // Mode 1 is the one supported. Another mode gives the same -1 as a channel without notes, but
    // with a message.
    if (mode != 1) {
        ShowMessage(kChanelDataInternalError);
        return -1;
    }
    for (int i = 0; i < EventCount(); ++i) {
        if (IsMobileNote(events_[i]))
            return i;
    }
    return -1;
}

// Walks back from the end, adding the deltas that lie after the last note. With 10 ticks since the
// last event and later deltas of 20 and 30, the note gets 60. Its own delta is the wait before it
// and is not counted. Without a note nothing changes.
void MobileChanelData::SetLastNoteLength(int ticksSinceLastEvent) {
    int64_t total = ticksSinceLastEvent;
    for (int i = EventCount() - 1; i >= 0; --i) {
        if (IsMobileNote(events_[i])) {
            events_[i].duration = ToDelta(total);
            return;
        }
        total += events_[i].delta;
    }
}

void MobileChanelData::RemoveAt(int at) {
    RemoveEventAt(events_, at);
}

int MobileChanelData::RemoveDeleted() {
    return RemoveEventsWhere(events_, [](const MusicEvent& event) { return event.type == kEventDeleted; });
}

int MobileChanelData::RemoveEmptyNotes() {
    return RemoveEventsWhere(
        events_, [](const MusicEvent& event) { return IsMobileNote(event) && event.duration == 0; });
}

int MobileChanelData::RemoveMetas(int code) {
    return RemoveEventsWhere(events_, [code](const MusicEvent& event) { return IsMobileMeta(event, code); });
}

int MobileChanelData::RemoveTempos() {
    return RemoveMetas(kMobileTempo);
}

int MobileChanelData::RemovePitchBendRanges() {
    return RemoveMetas(kMobileBendRange);
}

// Leaves one note sounding at a time, the earlier one winning. With notes at tick 0 for 100, at 50
// for 200 and at 100 for 20, the second goes and the third stays, since a start right at the kept
// end is no overlap.
int MobileChanelData::RemoveOverlaps() {
    int64_t tick = 0;
    int64_t keptEnd = 0;
    for (MusicEvent& event : events_) {
        tick += event.delta;
        if (!IsMobileNote(event))
            continue;
        // A dropped note doesn't move keptEnd, so it can't push out notes after it. It is only
        // marked, which keeps the deltas in the sum until the loop is done.
        if (tick < keptEnd)
            event.type = kEventDeleted;
        else
            keptEnd = tick + event.duration;
    }
    return RemoveDeleted();
}

int TruncateScaled(double product) {
    // Makes up for products that fall just short of a whole number: 100 * 0.29 is stored as
    // 28.999999999999996 and would be cut to 28 instead of 29. The clamp below keeps the value
    // within what an int can hold.
    constexpr double kSlack = 1e-9;
    return static_cast<int>(std::clamp(product + kSlack, 0.0, 2147483647.0));
}

void MobileChanelData::ScaleVelocities(double factor) {
    for (MusicEvent& event : events_) {
        // Held to 0..127 before cutting, so velocity 100 with factor 1.5 gives 127.
        if (IsMobileNote(event))
            event.velocity = TruncateScaled(std::clamp(event.velocity * factor, 0.0, 127.0));
    }
}

// A channel without notes gives 0, so check for that before dividing by the result.
int MobileChanelData::MaxVelocity() const {
    int most = 0;
    for (const MusicEvent& event : events_) {
        if (IsMobileNote(event))
            most = std::max(most, event.velocity);
    }
    return most;
}

} // namespace zep
