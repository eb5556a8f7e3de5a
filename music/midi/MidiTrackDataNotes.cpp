/*
 * Converts a track between its two forms, on/off events and notes with a duration, and repairs
 * notes that overlap on one channel and pitch. The state field says which form events_ is in, and
 * the conversions check it first and set it last. Overlaps are found in the on/off form, where a
 * walk in time order can tell which notes sound, so the repair converts, walks and converts back.
 * Events are dropped by marking them kEventDeleted and compacting later, or within the conversion
 * pass itself.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/NoteStateTable.h"
#include "music/midi/TrackMessages.h"
#include "music/midi/WaitingNotes.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zep {

int MidiTrackData::VelocityZeroToNoteOff() {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    for (auto& event : events_) {
        if (event.type == kEventNoteOn && event.velocity == 0)
            event.type = kEventNoteOff;
    }
    return 1;
}

// Turns the on/off form into notes in one pass that also closes the gaps: `i` reads, `kept`
// writes, and `kept` never runs ahead of `i`. Notes left without a positive duration are removed
// at the end.
int MidiTrackData::OnOffToNotes(UnendedNotes unended) {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    // Each note-on takes the first free note-off of its channel and note that follows it; a note-on
    // of velocity 0 is a note-off. The note-offs go in the same pass, passing their deltas on, so
    // that each event moves once.
    WaitingNotes waiting;
    // Absolute time, kept in 64 bits so that adding up many deltas cannot overflow.
    int64_t tick = 0;
    int64_t carried = 0;
    bool wentNegative = false;
    bool soundless = false;
    size_t kept = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        MidiEvent& event = events_[i];
        tick += event.delta;
        if (event.type == kEventNoteOn && event.velocity == 0)
            event.type = kEventNoteOff;
        if (event.type == kEventNoteOff) {
            // The index is the place the note-on was given in the closed-up list, so it still
            // holds although events have moved since.
            if (std::optional<WaitingNotes::NoteOn> on = waiting.Pop(event.channel, event.note)) {
                int32_t& duration = events_[on->index].duration;
                duration = ToDelta(tick - on->tick);
                soundless = soundless || duration <= 0;
            }
            // A note-off that ends nothing is dropped as well.
            event.type = kEventDeleted;
        }
        if (event.type == kEventDeleted) {
            // The time of a dropped event goes to the next kept one. A note-off with delta 96
            // followed by a note-on with delta 24 leaves the note-on with delta 120.
            carried += event.delta;
            continue;
        }
        if (event.type == kEventNoteOn) {
            event.type = kEventNote;
            // Zero marks a note whose end has not been found; the steps after the loop look for
            // it.
            event.duration = 0;
            waiting.Push(event.channel, event.note, {kept, tick});
        } else if (event.type == kEventNote && event.duration <= 0) {
            // Such a note was in the track before the conversion and is not in `waiting`, so it
            // has to ask for the compaction itself.
            soundless = true;
        }
        if (carried != 0) {
            event.delta = ToDelta(event.delta + carried);
            wentNegative = wentNegative || event.delta < 0;
            carried = 0;
        }
        // An event already in its place must not be moved onto itself.
        if (kept != i)
            events_[kept] = std::move(event);
        ++kept;
    }
    events_.resize(kept);
    // Here `tick` is the time of the last event. A note still waiting is extended to it; one that
    // begins on that very tick gets 0 and is removed below.
    if (unended == UnendedNotes::EndWithTrack && !events_.empty()) {
        bool ended = false;
        waiting.ForEachWaiting([&](const WaitingNotes::NoteOn& on) {
            events_[on.index].duration = ToDelta(tick - on.tick);
            ended = ended || events_[on.index].duration > 0;
        });
        if (ended)
            ShowMessage(kTrackNotesEndedWithTrack);
    }
    // Notes that found no note-off, or one on their own tick, go too.
    bool unpaired = false;
    waiting.ForEachWaiting([&](const WaitingNotes::NoteOn& on) {
        unpaired = unpaired || events_[on.index].duration <= 0;
    });
    bool negative = false;
    if (soundless || unpaired) {
        // The call stands to the left of || so that the compaction runs even if a delta had
        // already gone negative.
        wentNegative = CompactWhere([&negative](const MidiEvent& event) {
            if (event.type != kEventNote || event.duration > 0)
                return false;
            negative = negative || event.duration < 0;
            return true;
        }) || wentNegative;
    }
    if (negative)
        ShowMessage(kTrackInternalError);
    if (wentNegative)
        ShowMessage(kTrackInternalError);
    state = kTrackStateNotes;
    return 1;
}

// Splits each note into a note-on and a note-off. The first pass only measures: it counts what
// stays, collects the ends and decides whether the result fits. The second merges events and ends
// by absolute tick. On 0 for lack of room the track is still in note form.
int MidiTrackData::NotesToOnOff() {
    if (!RequireState(kTrackStateNotes))
        return 0;
    // Notes that cannot sound go, in the merge below; the others are counted and their ends taken.
    auto dropped = [](const MidiEvent& event) {
        return event.type == kEventDeleted ||
               (event.type == kEventNote && (event.duration <= 0 || event.velocity <= 0));
    };
    struct NoteEnd {
        int64_t tick;
        size_t order;
        int channel;
        int note;
    };
    std::vector<NoteEnd> ends;
    ends.reserve(events_.size());
    size_t kept = 0;
    int64_t tick = 0;
    int64_t carried = 0;
    bool wentNegative = false;
    for (const MidiEvent& event : events_) {
        tick += event.delta;
        if (dropped(event)) {
            carried += event.delta;
            continue;
        }
        if (carried != 0) {
            // Only tested here. The merge works out new deltas from absolute ticks, so nothing has
            // to be stored.
            wentNegative = wentNegative || ToDelta(event.delta + carried) < 0;
            carried = 0;
        }
        ++kept;
        if (event.type == kEventNote)
            ends.push_back({tick + event.duration, ends.size(), event.channel, event.note});
    }
    if (wentNegative)
        ShowMessage(kTrackInternalError);
    // The conversion happens whole or not at all; the notes that cannot sound go all the same.
    if (kept + ends.size() > static_cast<size_t>(kMaxTrackEvents)) {
        // Three notes and an End of Track need 4 + 3 = 7 places. When the sum is over the limit,
        // only the notes that cannot sound are taken out.
        if (kept < events_.size())
            CompactWhere(dropped);
        ShowFull();
        return 0;
    }

    // A note-off goes in front of every event already at its tick, so the later a note-off is made,
    // the earlier it stands among those of its tick. Notes of one length end in order already.
    auto endsFirst = [](const NoteEnd& a, const NoteEnd& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order > b.order;
    };
    if (!std::is_sorted(ends.begin(), ends.end(), endsFirst))
        std::sort(ends.begin(), ends.end(), endsFirst);
    // Merged into a new list, each event moved once. A note-off goes in front of the first event at
    // or after its tick.
    const size_t events = events_.size();
    std::vector<MidiEvent> merged;
    merged.reserve(kept + ends.size());
    int64_t previous = 0;
    // Works only if it is called in rising tick order, which the merge provides; otherwise the
    // delta would come out negative.
    auto placeAt = [&](MidiEvent& event, int64_t at) {
        event.delta = ToDelta(at - previous);
        previous = at;
    };
    // The first end not yet written. Everything before it is already in `merged`.
    size_t next = 0;
    auto addNoteOff = [&](const NoteEnd& end) {
        MidiEvent& noteOff = merged.emplace_back();
        noteOff.SetNoteOff(end.channel, end.note);
        noteOff.velocity = 64;
        placeAt(noteOff, end.tick);
    };
    // SIZE_MAX stands for an End of Track not met yet, and only the first one found is remembered.
    size_t endOfTrack = SIZE_MAX;
    // Each tick's note-offs lead it, in front of its note-ons, unless the track held note-ons or
    // note-offs of its own besides its notes.
    bool onOffEvents = false;
    tick = 0;
    for (size_t i = 0; i < events; ++i) {
        MidiEvent& event = events_[i];
        tick += event.delta;
        if (dropped(event))
            continue;
        // With <= an end on this tick is written before the event. A note from 0 to 96 is thus
        // closed before the same pitch starts again at 96, and the new note is not cut off.
        while (next < ends.size() && ends[next].tick <= tick)
            addNoteOff(ends[next++]);
        onOffEvents = onOffEvents || event.type == kEventNoteOn || event.type == kEventNoteOff;
        if (event.type == kEventNote) {
            event.type = kEventNoteOn;
            event.duration = 0;
        }
        if (endOfTrack == SIZE_MAX && IsEndOfTrack(event))
            endOfTrack = merged.size();
        MidiEvent& placed = merged.emplace_back(std::move(event));
        placeAt(placed, tick);
    }
    while (next < ends.size())
        addNoteOff(ends[next++]);
    events_.swap(merged);
    // Without an End of Track the test below fails and nothing is rotated.
    if (endOfTrack == SIZE_MAX)
        endOfTrack = events_.size();

    // Note-offs that fell behind the End of Track go in front of it.
    if (endOfTrack + 1 < events_.size()) {
        // The event behind takes over the End of Track's delta, because it is now measured from
        // the event before. With deltas 10 and 24 the note-off gets 34 and the End of Track 0, so
        // it ends up last, on the tick of the event now in front of it.
        events_[endOfTrack + 1].delta =
            ToDelta(int64_t{events_[endOfTrack + 1].delta} + events_[endOfTrack].delta);
        events_[endOfTrack].delta = 0;
        std::rotate(events_.begin() + static_cast<std::ptrdiff_t>(endOfTrack),
                    events_.begin() + static_cast<std::ptrdiff_t>(endOfTrack) + 1, events_.end());
    }
    state = kTrackStateOnOff;
    if (onOffEvents)
        OrderNoteOffsFirst();
    return 1;
}

int MidiTrackData::FixOverlappingNotes(int insertNoteOff) {
    if (state == kTrackStateOnOff) {
        // FixOverlapsInNotes starts with NotesToOnOff, which accepts only the note form, so an
        // on/off track is converted first and converted back afterwards.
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

// Walks the on/off form with one flag per channel and note. Take notes of one pitch from 0 to 96
// and from 48 to 144. With insertNoteOff 1 a note-off goes in at 48, giving 0 to 48 and 48 to 96;
// otherwise the second note-on goes and one note from 0 to 96 is left. The note-off at 144 finds
// nothing sounding and is dropped in both cases. Returns 1 if anything was repaired.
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
        // Events outside the table's range are passed through as they are.
        bool inTable = NoteStateTable::InRange(event.channel, event.note);
        if (inTable && IsNoteOnEvent(event)) {
            if (sounding.IsSet(event.channel, event.note)) {
                result = 1;
                // `inserted` counts the note-offs that are in `repaired` but not in events_. Once
                // the limit is reached, later overlaps lose their note-on instead, and the message
                // appears once.
                bool room =
                    insertNoteOff == 1 && events_.size() + inserted < static_cast<size_t>(kMaxTrackEvents);
                if (insertNoteOff == 1 && !room && !full) {
                    full = true;
                    ShowMessage(kTrackLargeData);
                }
                if (room) {
                    MidiEvent& noteOff = repaired.emplace_back();
                    noteOff.SetNoteOff(event.channel, event.note);
                    // The note-off takes the whole delta and the note-on follows on the same tick.
                    // The flag stays set, since the new note is sounding now.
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

// Returns 1 if a note starts while the same channel and pitch is still sounding. It also returns 0
// if the track cannot be converted.
int MidiTrackData::HasOverlappingNotes() {
    const MidiTrackData* onOff = this;
    std::optional<MidiTrackData> copy;
    if (state == kTrackStateNotes) {
        // NotesToOnOff rewrites the track, so a track in note form is tested on a copy and stays
        // as it is.
        copy.emplace(CopyOf(*this));
        if (!copy->NotesToOnOff())
            return 0;
        onOff = &*copy;
    } else if (RequireState(kTrackStateOnOff)) {
        // Works on this track itself and may reorder it within its ticks. Without it, a note that
        // ends on the tick where the next begins could count as an overlap.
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

// Moves notes outside 35 to 81, the General MIDI percussion range, to 35.
void MidiTrackData::ClampDrumRange(int warn) {
    if (!RequireState(kTrackStateNotes))
        return;
    bool changed = false;
    for (auto& event : events_) {
        if (event.type == kEventNote && (event.note < 35 || event.note > 81)) {
            event.note = 35;
            changed = true;
        }
    }
    if (changed && warn == 1)
        ShowMessage(kTrackDrumRangeModified);
    // Notes moved to 35 may now coincide: 20 and 90 on one channel and tick both become 35. With 0
    // the later note-on is dropped and one note remains.
    FixOverlappingNotes(0);
}

} // namespace zep
