/*
 * Edits a track along its time axis: opens a gap, cuts a span out, shortens the track, or copies a
 * range into a new one. Inserting and truncating change one delta, since later events follow from
 * it. Cutting and copying compute absolute ticks, alter them beside the events and write them back
 * with SetTicks(), so the tick list and the event list must keep the same length and order until
 * then.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/NoteStateTable.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

// Only the first event at or after the tick is delayed; the rest move along because deltas are
// relative. With events at 0, 100 and 200, inserting 50 at 100 gives 0, 150 and 250. Past the last
// event nothing happens.
void MidiTrackData::InsertTime(int64_t tick, int ticks) {
    if (ticks <= 0)
        return;
    int64_t at = 0;
    for (auto& event : events_) {
        at += event.delta;
        if (at >= tick) {
            event.delta = ToDelta(int64_t{event.delta} + ticks);
            return;
        }
    }
}

// Events strictly inside the span collapse onto its start, except notes in notes form and pitch
// bends, which go. Cutting 100 to 200 moves a controller from 150 to 100 and an event from 250 to
// 150.
void MidiTrackData::DeleteTime(int64_t from, int64_t to) {
    if (to <= from) {
        if (to < from)
            ShowMessage(kTrackError);
        return;
    }
    int64_t span = to - from;
    std::vector<int64_t> ticks = Ticks();
    int64_t previous = 0;
    bool wentBack = false;
    for (size_t i = 0; i < events_.size(); ++i) {
        MidiEvent& event = events_[i];
        int64_t tick = ticks[i];
        if (tick > from && tick < to) {
            tick = from;
            if (event.type == kEventNote || event.type == kEventPitchBend)
                event.type = kEventDeleted;
        } else if (tick >= to) {
            tick -= span;
        }
        wentBack = wentBack || tick < previous;
        // Raising a tick to the previous one keeps the deltas from becoming negative.
        ticks[i] = previous = std::max(tick, previous);
    }
    if (wentBack)
        ShowMessage(kTrackError);
    // Has to precede Compact(), because the ticks still include those of events marked as deleted.
    SetTicks(ticks);
    Compact();
}

// The first event at or after the tick is kept and pulled back onto it; what follows is cut off. A
// track that ends earlier stays unchanged.
void MidiTrackData::TruncateAtTick(int64_t tick) {
    int64_t before = 0;
    for (int i = 0; i < EventCount(); ++i) {
        int64_t at = before + events_[i].delta;
        if (at >= tick) {
            // Only a negative tick needs the lower bound, as the events passed so far all lie
            // before the tick.
            events_[i].delta = ToDelta(std::max<int64_t>(tick - before, 0));
            events_.resize(i + 1);
            AppendEndOfTrackAt(0);
            return;
        }
        before = at;
    }
}

// Copies the half-open range from..to, shifted to start at 0; the source isn't touched. A reversed
// range is treated as empty.
MidiTrackData MidiTrackData::FromTickRange(const MidiTrackData& source, int64_t from, int64_t to) {
    MidiTrackData copy;
    if (source.state == kTrackStateNotes) {
        copy.CopyNotesFrom(source);
    } else if (source.state == kTrackStateOnOff) {
        copy.CopyOnOffFrom(source);
    } else {
        ShowMessage(kTrackInternalError);
        return copy;
    }
    to = std::max(to, from);
    bool onOff = copy.state == kTrackStateOnOff;
    auto isNote = [onOff](const MidiEvent& event) {
        return onOff ? event.type == kEventNoteOn || event.type == kEventNoteOff : event.type == kEventNote;
    };

    std::vector<int64_t> ticks = copy.Ticks();
    size_t end =
        std::find_if(ticks.begin(), ticks.end(), [to](int64_t tick) { return tick >= to; }) - ticks.begin();
    copy.events_.resize(end);
    ticks.resize(end);
    NoteStateTable sounding;
    for (size_t i = 0; i < end; ++i) {
        MidiEvent& event = copy.events_[i];
        if (ticks[i] < from) {
            // Earlier events other than notes gather at tick 0, so that programs, controllers and
            // tempo set before the range still apply in the copy.
            ticks[i] = 0;
            if (isNote(event))
                event.type = kEventDeleted;
            continue;
        }
        ticks[i] -= from;
        if (onOff && IsNoteOnEvent(event))
            sounding.Set(event.channel, event.note);
        else if (onOff && IsNoteOffEvent(event))
            sounding.Reset(event.channel, event.note);
    }
    copy.SetTicks(ticks);

    // The end goes in first, so that the closing note-offs land on the range's end in front of it.
    if (copy.events_.empty() || !IsEndOfTrack(copy.events_.back()))
        copy.AppendEndOfTrackAt(0);
    if (onOff) {
        for (int channel = 0; channel < kNoteStateChannels; ++channel) {
            for (int note = 0; note < kNoteStateNotes; ++note) {
                // What is still set was started inside the range and lost its note-off to the cut;
                // without a new one it would hang.
                if (!sounding.IsSet(channel, note))
                    continue;
                MidiEvent noteOff;
                noteOff.SetNoteOff(channel, note);
                copy.InsertAtTick(to - from, std::move(noteOff), kInsertBehind);
            }
        }
    }

    // Only the last pitch bend before the last note, and the one right in front of it, survive.
    int lastNote = -1;
    for (int i = copy.EventCount() - 1; i >= 0 && lastNote < 0; --i) {
        int type = copy.events_[i].type;
        if (type == kEventNoteOn || type == kEventNote)
            lastNote = i;
    }
    for (int position = lastNote - 1; position >= 0; --position) {
        if (copy.events_[position].type != kEventPitchBend)
            continue;
        // Indexes still count deleted events, as nothing has been compacted yet. With bends at 2,
        // 4 and 5 and the last note at 7, the pass at 5 marks 2 and spares 4. Without any note no
        // bend is removed.
        for (int earlier = 0; earlier <= position - 2; ++earlier) {
            if (copy.events_[earlier].type == kEventPitchBend)
                copy.events_[earlier].type = kEventDeleted;
        }
    }
    copy.Compact();
    return copy;
}

} // namespace zep
