/*
 * Converts a track between two forms, separate note-ons and note-offs or single notes with a
 * duration, and uses both to find and repair overlapping notes. Each method expects a certain
 * state and changes it only when its conversion is done. Conversions work out absolute ticks,
 * since pairing and sorting need positions and not deltas. Unwanted events are first marked
 * deleted and then removed by Compact(), so indexes stay valid during a pass. The overlap repair
 * goes from notes to on/off form, mends the sequence there and pairs it up again.
 */
#include "music/Messages.h"
#include "music/MidiTrackData.h"
#include "music/NoteStateTable.h"
#include "music/TrackMessages.h"
#include "music/WaitingNotes.h"

#include <algorithm>
#include <optional>

namespace zep {

// MIDI lets a note-on with velocity 0 stand for a note-off. Rewriting those first leaves the
// pairing with one kind of note end to look for.
int MidiTrackData::VelocityZeroToNoteOff() {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    for (auto& event : events_) {
        if (event.type == kEventNoteOn && event.velocity == 0)
            event.type = kEventNoteOff;
    }
    return 1;
}

int MidiTrackData::OnOffToNotes() {
    if (!VelocityZeroToNoteOff())
        return 0;
    // Each note-on takes the first free note-off of its channel and note that follows it.
    std::vector<int64_t> ticks = Ticks();
    WaitingNotes waiting(events_.size());
    for (size_t i = 0; i < events_.size(); ++i) {
        MidiEvent& event = events_[i];
        if (event.type == kEventNoteOn) {
            event.type = kEventNote;
            // The duration stays 0 until a note-off is found, which is how the pass below
            // recognises a note that never ended.
            event.duration = 0;
            waiting.Push(event.channel, event.note, i);
        } else if (event.type == kEventNoteOff) {
            // A note-off with no note-on waiting is dropped. Note-ons at ticks 0 and 50 with
            // note-offs at 100 and 150 become two notes of 100 ticks each.
            if (std::optional<size_t> on = waiting.Pop(event.channel, event.note))
                events_[*on].duration = ToDelta(ticks[i] - ticks[*on]);
            event.type = kEventDeleted;
        }
    }
    bool negative = false;
    for (auto& event : events_) {
        // This also removes notes whose end lies on their own start tick. A negative duration is
        // reported, yet the conversion still completes.
        if (event.type == kEventNote && event.duration <= 0) {
            negative = negative || event.duration < 0;
            event.type = kEventDeleted;
        }
    }
    if (negative)
        ShowMessage(kTrackInternalError);
    Compact();
    state = kTrackStateNotes;
    return 1;
}

int MidiTrackData::NotesToOnOff() {
    if (!RequireState(kTrackStateNotes))
        return 0;
    int notes = 0;
    for (auto& event : events_) {
        if (event.type != kEventNote)
            continue;
        // A note without length would end at its own start, and one with velocity 0 would read as
        // a note-off. Removing both means each remaining end lies strictly after its start.
        if (event.duration <= 0 || event.velocity <= 0)
            event.type = kEventDeleted;
        else
            ++notes;
    }
    Compact();
    // The conversion happens whole or not at all.
    if (!CheckRoom(notes))
        return 0;

    struct NoteEnd {
        int64_t tick;
        size_t order;
        int channel;
        int note;
    };
    std::vector<int64_t> ticks = Ticks();
    std::vector<NoteEnd> ends;
    ends.reserve(notes);
    for (size_t i = 0; i < events_.size(); ++i) {
        MidiEvent& event = events_[i];
        if (event.type != kEventNote)
            continue;
        // `order` is the number of ends collected before this one. Three notes ending at the same
        // tick get 0, 1 and 2, and their note-offs are written as 2, 1, 0.
        ends.push_back({ticks[i] + event.duration, ends.size(), event.channel, event.note});
        event.type = kEventNoteOn;
        event.duration = 0;
    }
    // A note-off goes in front of every event already at its tick, so the later a note-off is made,
    // the earlier it stands among those of its tick.
    std::sort(ends.begin(), ends.end(), [](const NoteEnd& a, const NoteEnd& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order > b.order;
    });
    std::vector<MidiEvent> merged;
    merged.reserve(events_.size() + ends.size());
    int64_t previous = 0;
    // Expects ticks in rising order: each delta is measured from the event placed just before.
    auto placeAt = [&](MidiEvent& event, int64_t tick) {
        event.delta = ToDelta(tick - previous);
        previous = tick;
    };
    size_t next = 0;
    auto addNoteOff = [&](const NoteEnd& end) {
        MidiEvent& noteOff = merged.emplace_back();
        noteOff.SetNoteOff(end.channel, end.note);
        noteOff.velocity = 64;
        placeAt(noteOff, end.tick);
    };
    for (size_t i = 0; i < events_.size(); ++i) {
        // At equal ticks the note-off goes first, so a repeated note ends before it starts again.
        // A note of 96 ticks from tick 0, followed by another at 96, gives deltas 0, 96 and 0.
        while (next < ends.size() && ends[next].tick <= ticks[i])
            addNoteOff(ends[next++]);
        placeAt(merged.emplace_back(std::move(events_[i])), ticks[i]);
    }
    while (next < ends.size())
        addNoteOff(ends[next++]);
    events_ = std::move(merged);

    // Note-offs that fell behind the End of Track go in front of it.
    for (int i = 0; i + 1 < EventCount(); ++i) {
        if (!IsEndOfTrack(events_[i]))
            continue;
        // The following event takes over the End of Track's delta so that it keeps its tick. With
        // deltas 10 and 20, the note-off gets 30 and the End of Track moves last with 0.
        events_[i + 1].delta = ToDelta(int64_t{events_[i + 1].delta} + events_[i].delta);
        events_[i].delta = 0;
        std::rotate(events_.begin() + i, events_.begin() + i + 1, events_.end());
        break;
    }
    state = kTrackStateOnOff;
    OrderNoteOffsFirst();
    return 1;
}

int MidiTrackData::FixOverlappingNotes(int insertNoteOff) {
    // The repair starts from and ends in notes form, so an on/off track is converted before it and
    // back after it.
    if (state == kTrackStateOnOff) {
        if (!OnOffToNotes())
            return 0;
        FixOverlapsInNotes(insertNoteOff);
        NotesToOnOff();
        return 0;
    }
    if (!RequireState(kTrackStateNotes))
        return 0;
    return FixOverlapsInNotes(insertNoteOff);
}

int MidiTrackData::FixOverlapsInNotes(int insertNoteOff) {
    if (!NotesToOnOff())
        return 0;
    NoteStateTable sounding;
    int result = 0;
    bool full = false;
    size_t inserted = 0;
    std::vector<MidiEvent> repaired;
    repaired.reserve(events_.size());
    for (auto& event : events_) {
        bool inTable = NoteStateTable::InRange(event.channel, event.note);
        if (inTable && IsNoteOnEvent(event)) {
            if (sounding.IsSet(event.channel, event.note)) {
                result = 1;
                // Counts the original events plus the note-offs added so far. Once the limit is
                // met, further overlaps lose their note-on instead, and the message is shown only
                // once.
                bool room =
                    insertNoteOff == 1 && events_.size() + inserted < static_cast<size_t>(kMaxTrackEvents);
                if (insertNoteOff == 1 && !room && !full) {
                    full = true;
                    ShowMessage(kTrackLargeData);
                }
                if (room) {
                    MidiEvent& noteOff = repaired.emplace_back();
                    noteOff.SetNoteOff(event.channel, event.note);
                    // The note-off takes the whole wait and the note-on follows at 0, so later
                    // events keep their ticks. The pitch stays marked as sounding, now for the new
                    // note.
                    noteOff.delta = event.delta;
                    event.delta = 0;
                    ++inserted;
                } else {
                    event.type = kEventDeleted;
                }
            } else {
                sounding.Set(event.channel, event.note);
            }
        } else if (inTable && IsNoteOffEvent(event)) {
            if (sounding.IsSet(event.channel, event.note)) {
                sounding.Reset(event.channel, event.note);
            } else {
                event.type = kEventDeleted;
                result = 1;
            }
        }
        repaired.push_back(std::move(event));
    }
    events_ = std::move(repaired);
    Compact();
    OnOffToNotes();
    return result;
}

int MidiTrackData::HasOverlappingNotes() {
    const MidiTrackData* onOff = this;
    std::optional<MidiTrackData> copy;
    if (state == kTrackStateNotes) {
        // The check needs on/off order, so a track in notes form is converted as a copy and keeps
        // its own form.
        copy.emplace(CopyOf(*this));
        if (!copy->NotesToOnOff())
            return 0;
        onOff = &*copy;
    } else if (RequireState(kTrackStateOnOff)) {
        // Here the track itself is reordered; otherwise a note ending on the tick where the next
        // one starts could count as an overlap.
        OrderNoteOffsFirst();
    } else {
        return 0;
    }
    NoteStateTable sounding;
    int result = 0;
    for (const auto& event : onOff->events_) {
        bool on = IsNoteOnEvent(event);
        if (!on && !IsNoteOffEvent(event))
            continue;
        if (event.note < 0 || event.note >= kNoteStateNotes) {
            ShowMessage(kTrackNoteNumberWrong);
            continue;
        }
        if (on && sounding.IsSet(event.channel, event.note))
            result = 1;
        if (on)
            sounding.Set(event.channel, event.note);
        else
            sounding.Reset(event.channel, event.note);
    }
    return result;
}

void MidiTrackData::ClampDrumRange(int warn) {
    if (!RequireState(kTrackStateNotes))
        return;
    bool changed = false;
    for (auto& event : events_) {
        if (event.type == kEventNote && (event.note < 35 || event.note > 81)) {
            // Notes on either side go to 35, so 90 becomes 35 and not 81.
            event.note = 35;
            changed = true;
        }
    }
    if (changed && warn == 1)
        ShowMessage(kTrackDrumRangeModified);
    // Moved notes can now collide with others on 35. With 0, a colliding note-on is dropped and no
    // note-off is inserted.
    FixOverlappingNotes(0);
}

} // namespace zep
