/*
 * Does the work on a voice that depends on time: cutting out a range, placing tempos, counting
 * sounding notes and measuring length. Events hold only the delta from the event before them, so
 * absolute ticks come from summing deltas, and code that inserts or drops events must adjust the
 * deltas around them. Slice builds a new voice, InsertTempoAt changes this one and then puts loop
 * starts back in order, and the counting methods change nothing.
 */
#include "convert/mobile/MobileChanelData.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace zep {

namespace {
constexpr int kNoteNumbers = 128;

bool IsNoteNumber(int note) {
    return note >= 0 && note < kNoteNumbers;
}
} // namespace

MobileChanelData MobileChanelData::Slice(const MobileChanelData& source, int64_t start, int64_t end) {
    MobileChanelData slice(source.index, source.kind);
    slice.used = source.used;
    slice.events_.reserve(source.events_.size() + 1);
    // The copy's time, counted from start.
    int64_t placed = 0;
    bool hasEnd = false;
    // Takes a tick counted from the slice's start and derives the delta from the last placed
    // event, so the time of skipped notes is not lost.
    auto place = [&](const MusicEvent& event, int64_t at) -> MusicEvent& {
        MusicEvent& copy = slice.events_.emplace_back();
        copy.CopyFrom(event);
        copy.delta = ToDelta(at - placed);
        placed = at;
        hasEnd = hasEnd || IsMobileMeta(event, kMobileEndOfTrack);
        return copy;
    };
    int64_t tick = 0;
    for (const MusicEvent& event : source.events_) {
        tick += event.delta;
        // Events on end itself still pass, because an end meta standing there closes the slice.
        if (tick > end)
            break;
        bool note = IsMobileNote(event);
        if (tick >= start && tick < end) {
            MusicEvent& copy = place(event, tick - start);
            // A note reaching the end is cut there: one starting at 90 for 20 ticks lasts 10 when
            // end is 100.
            if (note && tick + event.duration >= end)
                copy.duration = ToDelta(end - tick);
        } else if (tick == end && IsMobileMeta(event, kMobileEndOfTrack)) {
            place(event, tick - start);
        } else if (!note) {
            // Settings from before the range hold at its start.
            place(event, placed);
        }
    }
    if (!hasEnd)
        slice.events_.push_back(MobileMeta(0, kMobileEndOfTrack, 0));
    return slice;
}

int MobileChanelData::InsertTempoAt(int64_t tick, int tempo) {
    tick = std::max<int64_t>(tick, 0);
    int64_t before = 0;
    for (int i = 0; i < EventCount(); ++i) {
        int64_t at = before + events_[i].delta;
        // Stopping at the first event on or after the tick puts the tempo ahead of notes that
        // start there. A tick behind the last event inserts nothing and still gives 1.
        if (at >= tick) {
            if (!CheckRoom())
                return 0;
            int delta = ToDelta(tick - before);
            // With events at 20 and 50 and a tempo for 30, the tempo gets delta 10 and the later
            // event 20 instead of 30. This must precede the insert, after which index i is the
            // tempo itself.
            events_[i].delta = ToDelta(at - tick);
            events_.insert(events_.begin() + i, MobileMeta(delta, kMobileTempo, tempo));
            break;
        }
        before = at;
    }
    PutLoopStartsBeforeTempos();
    return 1;
}

void MobileChanelData::PutLoopStartsBeforeTempos() {
    for (int i = 0; i < EventCount(); ++i) {
        if (!IsMobileMeta(events_[i], kMobileTempo))
            continue;
        // Only following events with delta 0 share the tempo's tick, so the scan ends at the first
        // one that has a delta.
        for (int j = i + 1; j < EventCount() && events_[j].delta == 0; ++j) {
            if (IsMobileMeta(events_[j], kMobileLoopMarker) && events_[j].value == kMobileLoopStart) {
                // The places keep their deltas, so both stay on the tick.
                std::swap(events_[i], events_[j]);
                std::swap(events_[i].delta, events_[j].delta);
                break;
            }
        }
    }
}

int MobileChanelData::MaxPolyphony() const {
    // Holds, for each note number, the ticks it still has to sound. A number struck again replaces
    // its own entry and so counts once.
    std::array<int64_t, kNoteNumbers> remaining{};
    int most = 0;
    for (const MusicEvent& event : events_) {
        int sounding = 0;
        for (int64_t& left : remaining) {
            // Time passes before the new note is entered, so a note that ends exactly where the
            // next one starts is not counted together with it.
            left = std::max<int64_t>(left - event.delta, 0);
        }
        if (IsMobileNote(event) && IsNoteNumber(event.note))
            remaining[event.note] = event.duration;
        for (int64_t left : remaining)
            sounding += left > 0 ? 1 : 0;
        most = std::max(most, sounding);
    }
    return most;
}

int MobileChanelData::DistinctNotes() const {
    std::bitset<kNoteNumbers> seen;
    for (const MusicEvent& event : events_) {
        if (IsMobileNote(event) && IsNoteNumber(event.note))
            seen.set(event.note);
    }
    return static_cast<int>(seen.count());
}

int64_t MobileChanelData::Length() const {
    int64_t length = 0;
    for (const MusicEvent& event : events_)
        length += event.delta;
    return length;
}

int MobileChanelData::MeasureCount(int ticksPerMeasure) const {
    if (ticksPerMeasure <= 0)
        return 0;
    int64_t length = Length();
    // Without notes the voice counts a measure for the start and one for the length of its last note.
    int64_t lastStart = ticksPerMeasure;
    int64_t lastDuration = ticksPerMeasure;
    int64_t tick = 0;
    for (const MusicEvent& event : events_) {
        tick += event.delta;
        if (IsMobileNote(event)) {
            lastStart = tick;
            lastDuration = event.duration;
        }
    }
    // The duration of the last note counts only when nothing moves the time on after its start;
    // otherwise the deltas behind it already cover the end.
    if (length == lastStart)
        length += lastDuration;
    // Rounds up to whole measures: 400 ticks at 384 a measure give (400 + 383) / 384 = 2.
    return static_cast<int>(
        std::clamp<int64_t>((length + ticksPerMeasure - 1) / ticksPerMeasure, 0, INT32_MAX));
}

} // namespace zep
