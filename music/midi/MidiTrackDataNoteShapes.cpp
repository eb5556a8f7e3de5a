/*
 * Reshapes single notes of a track with a grace note, pitch bends, repeated shorter notes or
 * controller changes. The methods take the index of an event in events_ and need another event
 * behind it. A grace note, bend or repeat is paid for out of that next event's delta, so what
 * follows keeps its tick. The return values count the events inserted, which is how far later
 * indices have moved. References into events_ are used only before the first insertion, since
 * inserting may move the list. VibratoNote builds on ScoopNote.
 */
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/PitchBendThinning.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

constexpr int kCentre = 64;
// The bend down of a scoop, 7,492 against the centre 8,192.
constexpr int kScoopMsb = 58;
constexpr int kScoopLsb = 68;
constexpr int kShakeLsb = 68;
constexpr int kGraceLead = 4;
// One tick less than kGraceLead, so the grace note has ended before the main note begins.
constexpr int kGraceLength = 3;
// Must stay above kGraceLead: the next event is then at least 8 ticks away and keeps 4 or more
// once the lead is taken.
constexpr int kShortestKeyboardScoop = 8;
constexpr int kShortestShake = 24;
constexpr int kLongShake = 96;
constexpr int kShortestShakeHead = 48;
constexpr int kShakeHeadRoom = 96;
constexpr int kShakeHeadStep = 8;
constexpr int kShakeHeadReach = 8;
constexpr int kModulation = 1;

int RaisedVelocity(int velocity) {
    return std::min(velocity + 10, 127);
}

} // namespace

// Leads into a note from below within `ticks`, by a grace note a semitone lower or by a bend that
// returns to the centre. Returns 1 or 2 for the events inserted, or 0 with the track unchanged
// when the next event is closer than `ticks` or there is no room.
int MidiTrackData::ScoopNote(int index, int ticks) {
    if (index < 0 || index >= EventCount())
        return 0;
    MidiEvent& note = events_[index];
    if (note.type != kEventNote)
        ShowNumberedError(0);
    if (ticks <= 0 || index + 1 >= EventCount())
        return 0;
    MidiEvent& next = events_[index + 1];
    if (next.delta < ticks)
        return 0;
    // The following event decides the form: the End of Track has no channel, so a last note always
    // gets the grace note.
    if (IsNonKeyboardProgram(next.channel) == 0) {
        if (ticks < kShortestKeyboardScoop || !HasRoomFor(1))
            return 0;
        // The grace note keeps the note's old delta and starts at its old tick; the note follows 4
        // ticks later. With a next delta of 24 the deltas become 4 and 20, which still add up to
        // 24.
        next.delta -= kGraceLead;
        MidiEvent grace = MidiEvent::CopyOf(note);
        grace.note = note.note - 1;
        grace.duration = kGraceLength;
        note.delta = kGraceLead;
        InsertEvent(index, kInsertInFront, std::move(grace));
        return 1;
    }
    if (!HasRoomFor(2))
        return 0;
    next.delta -= ticks;
    const int channel = note.channel;
    InsertEvent(index, kInsertBehind, MidiEvent::PitchBend(channel, kScoopMsb, kScoopLsb, 0));
    InsertEvent(index + 1, kInsertBehind, MidiEvent::PitchBend(channel, kCentre, 0, ticks));
    return 2;
}

// Bends a note of at least 24 ticks away once and back to the centre, and plays it louder. The
// first bend comes `first` ticks after the note begins and the return `second` ticks after that.
int MidiTrackData::ShakeNote(int index) {
    if (index < 0 || index + 1 >= EventCount())
        return 0;
    MidiEvent& note = events_[index];
    if (note.type != kEventNote || note.duration < kShortestShake || IsNonKeyboardProgram(note.channel) == 0)
        return 0;
    // Notes of up to 96 ticks use 8 and 8; longer ones draw both spans, so the two bends may need
    // up to 32 ticks.
    bool longNote = note.duration > kLongShake;
    int first = 8;
    int second = 8;
    if (longNote) {
        first = RandomBetween(8, 16);
        second = RandomBetween(8, 16);
    }
    // `high` and `low` are the two 7-bit halves of the bend, with 64 and 0 as the centre, 8,192.
    // So 48 with 68 gives 6,212 and 80 with 68 gives 10,308. Only the last branch sets `low` to 0,
    // which leaves the first bend without effect.
    int high = kCentre;
    int low = kShakeLsb;
    if (RandomBetween(1, 3) == 1)
        high = kCentre - RandomBetween(0, 8);
    else if (longNote)
        high = RandomBetween(1, 2) == 1 ? 48 : 80;
    else if (RandomBetween(1, 3) == 1)
        high = 48;
    else if (RandomBetween(1, 2) == 1)
        high = 80;
    else
        low = 0;
    MidiEvent& next = events_[index + 1];
    // Both bends must fit before the next event, or its time would be lost.
    if (next.delta < first + second || !HasRoomFor(2))
        return 0;
    note.velocity = RaisedVelocity(note.velocity);
    next.delta -= first + second;
    const int channel = note.channel;
    InsertEvent(index, kInsertBehind, MidiEvent::PitchBend(channel, high, low, first));
    InsertEvent(index + 1, kInsertBehind, MidiEvent::PitchBend(channel, kCentre, 0, second));
    return 2;
}

// Lays a row of small random bends, 8 ticks apart, behind a long note. A note that qualifies gets
// its velocity raised even when the draw then leaves it without bends, so a result of 0 does not
// mean an unchanged track.
int MidiTrackData::ShakeHeadNote(int index) {
    if (index < 0 || index + 1 >= EventCount())
        return 0;
    MidiEvent& note = events_[index];
    if (note.type != kEventNote)
        return 0;
    int count = 0;
    if (note.duration >= kShortestShakeHead && events_[index + 1].delta >= kShakeHeadRoom &&
        IsNonKeyboardProgram(note.channel) != 0) {
        note.velocity = RaisedVelocity(note.velocity);
        if (RandomBetween(1, 3) != 1)
            return 0;
        MidiEvent& next = events_[index + 1];
        // Only as many bends as fit before the next event.
        count = std::min((note.duration - 1) / kShakeHeadStep + 1, next.delta / kShakeHeadStep);
        if (!HasRoomFor(count))
            return 0;
        // Entry 0 is not used; entries 1 to `count` match the bends. A note of 48 ticks with 96 to
        // the next event gives min(6, 12) = 6, one of 100 ticks gives min(13, 12) = 12.
        std::vector<int> highs(static_cast<size_t>(count) + 1, kCentre);
        int drift = 0;
        for (int k = 1; k <= count; ++k) {
            // Each value moves a little from the one before and stays within 8 of the centre, from
            // 56 to 72.
            drift = std::clamp(drift + RandomBetween(0, 4) - 2, -kShakeHeadReach, kShakeHeadReach);
            highs[static_cast<size_t>(k)] = kCentre + drift;
        }
        // The row has to end at the centre, or the bend would go on into the notes that follow.
        highs[static_cast<size_t>(count)] = kCentre;
        // One stretch of the row is flattened to the centre. With 12 bends, quarter is 2 and half
        // is 5, so the stretch is 1 to 5, 3 to 11 or 3 to 5.
        int quarter = (count - 1) / 4;
        int half = (2 * count - 2) / 4;
        int from = 1;
        int to = half;
        if (RandomBetween(1, 2) == 1) {
            from = quarter + 1;
            to = count - 1;
        } else if (RandomBetween(1, 3) == 1) {
            from = quarter + 1;
        }
        for (int k = from; k <= to; ++k)
            highs[static_cast<size_t>(k)] = kCentre;
        next.delta -= kShakeHeadStep * count;
        const int channel = note.channel;
        for (int k = 1; k <= count; ++k)
            InsertEvent(index + k - 1, kInsertBehind,
                        MidiEvent::PitchBend(channel, highs[static_cast<size_t>(k)], 0, kShakeHeadStep));
    }
    // These two run over the whole track, also when this note got no bends. `count` is the number
    // inserted before the thinning.
    ThinPitchBends(*this);
    MoveEventsToTickStart(kEventPitchBend, -1);
    return count;
}

// Turns a note into a row of equal notes `step` ticks apart, up to the next event. With 100 ticks
// to fill and a step of 24 there are 100 / 24 - 1 = 3 copies, and the next event stays 100 - 72 =
// 28 ticks behind the last one.
int MidiTrackData::SplitNote(int index, int step) {
    if (index < 0 || index + 1 >= EventCount() || step <= 0)
        return 0;
    MidiEvent& note = events_[index];
    MidiEvent& next = events_[index + 1];
    int copies = next.delta / step - 1;
    // A note closer to the next event than one step is left whole.
    if (copies < 0 || !HasRoomFor(copies))
        return 0;
    next.delta -= copies * step;
    // Each note sounds for eight tenths of the step, 19 ticks of 24, which leaves a gap before the
    // next. This also applies when there are no copies to make. A step of 1 would round down to 0,
    // hence the minimum.
    note.duration = std::max(step * 8 / 10, 1);
    // Copied before the first insertion, which may move the note.
    const MidiEvent shape = MidiEvent::CopyOf(note);
    for (int k = 0; k < copies; ++k) {
        MidiEvent copy = MidiEvent::CopyOf(shape);
        copy.delta = step;
        InsertEvent(index + k, kInsertBehind, std::move(copy));
    }
    return copies;
}

// Puts four controller changes in front of a note, scoops it, and sets controller 1 to 64 before
// the next note or the last event. The room for 7 is 4 controllers, at most 2 events from
// ScoopNote and the closing controller.
int MidiTrackData::VibratoNote(int index) {
    if (index < 0 || index + 1 >= EventCount() || events_[index].type != kEventNote || !HasRoomFor(7))
        return 0;
    int channel = events_[index].channel;
    // Each goes in at the note's place, so they stand as 1, 76, 77, 78 in front of it.
    for (int controller : {78, 77, 76, kModulation})
        InsertEvent(index, kInsertInFront,
                    MidiEvent::ControlChange(channel, controller, RandomBetween(65, 70)));
    int noteIndex = index + 4;
    int scooped = ScoopNote(noteIndex, events_[noteIndex].duration / RandomBetween(7, 10));
    // ScoopNote puts either a grace note in front of the note or two bends behind it. In both
    // cases, and when it adds nothing, this is the first event after the whole shape.
    int at = noteIndex + scooped + 1;
    while (at < EventCount() - 1 && events_[at].type != kEventNote)
        ++at;
    InsertEvent(at, kInsertInFront, MidiEvent::ControlChange(channel, kModulation, 64));
    int measured = at - (scooped + 6);
    int held = measured >= 0 && events_[measured].type == kEventNote ? events_[measured].duration : 0;
    if (at + 1 < EventCount() && events_[at + 1].delta > held) {
        events_[at + 1].delta -= held;
        events_[at].delta += held;
    }
    return scooped + 5;
}

} // namespace zep
