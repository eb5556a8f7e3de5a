/*
 * Changes the time grid of a track: converts it to another division, stretches note durations, or
 * moves events onto a grid. Division changes go through absolute ticks and back to deltas, while
 * quantizing works on the deltas directly and carries each shift forward. Both guard against
 * rounding errors piling up along the track.
 */
#include "music/common/Messages.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <limits>

namespace zep {

namespace {

// value x numerator / denominator without overflowing the product.
int64_t ScaleTicks(int64_t value, int64_t numerator, int64_t denominator) {
    // Whole multiples and the remainder are scaled apart: 1000 ticks from 480 to 96 give 2 x 96 +
    // 40 x 96 / 480 = 200. Fractions are cut off.
    return value / denominator * numerator + value % denominator * numerator / denominator;
}

int32_t ToDuration(int64_t ticks) {
    return static_cast<int32_t>(std::min<int64_t>(ticks, std::numeric_limits<int32_t>::max()));
}

} // namespace

// Returns 1 if some note came out with duration 0, whether it was then dropped or kept at 1 tick;
// 0 also covers equal divisions and refused arguments.
int MidiTrackData::ChangeDivision(int oldDivision, int newDivision, int dropZeroLength) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    if (oldDivision == newDivision)
        return 0;
    if (oldDivision <= 0 || newDivision <= 0) {
        ShowMessage(kTrackError);
        return 0;
    }
    // Computed from the absolute ticks, so rounding never adds up along the track.
    std::vector<int64_t> ticks = Ticks();
    for (int64_t& tick : ticks)
        tick = ScaleTicks(tick, newDivision, oldDivision);
    SetTicks(ticks);
    int result = 0;
    for (auto& event : events_) {
        if (event.type != kEventNote)
            continue;
        event.duration = ToDuration(ScaleTicks(event.duration, newDivision, oldDivision));
        if (event.duration == 0) {
            result = 1;
            if (dropZeroLength == 1)
                event.type = kEventDeleted;
            else
                event.duration = 1;
        }
    }
    Compact();
    return result;
}

// Starts stay where they are. Fractions are cut off, but no note falls below 1 tick: 3 ticks at 50
// percent become 1, and so does 1 tick.
void MidiTrackData::ScaleDurations(int percent) {
    for (auto& event : events_) {
        if (event.type == kEventNote)
            event.duration = std::max(ToDuration(int64_t{event.duration} * percent / 100), 1);
    }
}

int MidiTrackData::Quantize(int divisor, int span) {
    int64_t grid = divisor > 0 ? span / divisor : 0;
    if (grid <= 0) {
        ShowMessage(kTrackError);
        return 0;
    }
    // With divisor 4 and span 480 the grid is 120 and half is 60; a rest of exactly 60 still goes
    // down.
    int64_t half = span / (2 * int64_t{divisor});
    // The carry is how far the previous event was moved; the next delta makes up for it.
    int64_t carry = 0;
    for (auto& event : events_) {
        int64_t delta = event.delta;
        // The previous event was moved past this one, so this one joins it and the remaining shift
        // carries on. On a grid of 120, ticks 70 and 90 both land on 120, with the carry going
        // from -50 to -30.
        if (carry + delta < 0) {
            carry += delta;
            event.delta = 0;
            continue;
        }
        delta += carry;
        carry = 0;
        int64_t rest = delta % grid;
        if (rest > half) {
            delta += grid - rest;
            carry = rest - grid;
        } else if (rest != 0) {
            delta -= rest;
            carry = rest;
        }
        event.delta = ToDelta(delta);
    }
    // Starts have moved but durations haven't, so notes may now run into each other.
    return FixOverlappingNotes(1);
}

} // namespace zep
