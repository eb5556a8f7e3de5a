/*
 * Draws a rhythm for a chord of a given length and writes it as note lengths in ticks from the
 * start of the buffer. A rhythm is either a list that adds up exactly to the chord, or a long run
 * of 32 or more entries that reaches at least to its end. Even 32 sixteenths make 32 x 24 = 768
 * ticks, the longest chord handled here. Each OneIn in an else-if chain is tried only when those
 * before it failed, so its real share is smaller than it looks, and reordering branches changes
 * the odds.
 */
#include "compose/melody/RhythmPatterns.h"

#include "music/common/Chance.h"

#include <algorithm>
#include <initializer_list>

namespace zep {

namespace {

// Entries a pattern fills at most; what follows is never reached within a chord.
constexpr int kPatternEntries = 32;

// Appends lengths from the start of the buffer, never past its end.
class PatternWriter {
public:
    explicit PatternWriter(LengthBuffer& out) : out_(out) {}
    void Add(int32_t length) {
        // Lengths past the buffer's end are dropped, yet they still count in ticks_.
        if (count_ < kLengthBufferSize)
            out_[static_cast<size_t>(count_++)] = length;
        ticks_ += length;
    }
    void Add(std::initializer_list<int32_t> lengths) {
        for (int32_t length : lengths)
            Add(length);
    }
    // Tested between groups only, so a pair begun at entry 31 ends at 33. The bounds check in Add
    // covers the overrun.
    bool Full() const { return count_ >= kPatternEntries; }
    int32_t Ticks() const { return ticks_; }

private:
    LengthBuffer& out_;
    int count_ = 0;
    int32_t ticks_ = 0;
};

void SetRange(LengthBuffer& out, int from, int to, int32_t value) {
    // Both ends are inclusive, and whatever lies outside the buffer is clipped.
    for (int i = std::max(from, 0); i <= to && i < kLengthBufferSize; ++i)
        out[static_cast<size_t>(i)] = value;
}

// Quarters and pairs, with now and then a figure of three early in the bar.
void Walk(LengthBuffer& out, std::initializer_list<int32_t> pair, std::initializer_list<int32_t> three) {
    // Each group is a multiple of 96, so every new group starts on a quarter. A figure of three
    // lasts 192 and starts no later than tick 192, so it ends by 384.
    PatternWriter writer(out);
    while (!writer.Full()) {
        if (OneIn(2))
            writer.Add(96);
        else if (writer.Ticks() <= 192 && OneIn(2))
            writer.Add(three);
        else
            writer.Add(pair);
    }
}

void QuarterWalk(LengthBuffer& out) {
    Walk(out, {48, 48}, {48, 96, 48});
}

void TripletWalk(LengthBuffer& out) {
    Walk(out, {64, 32}, {64, 64, 64});
}

// Quarters with one pair of the given lengths early in the bar, or none.
void QuartersWithPair(LengthBuffer& out, int32_t first, int32_t second) {
    FillLengths(out, kPatternEntries, 96);
    // The rising odds give all five outcomes an equal fifth: 1/5, then 4/5 x 1/4, then 3/5 x 1/3,
    // then 2/5 x 1/2, and the rest for no pair.
    int at = -1;
    if (OneIn(5))
        at = 0;
    else if (OneIn(4))
        at = 1;
    else if (OneIn(3))
        at = 2;
    else if (OneIn(2))
        at = 3;
    // The two lengths replace one quarter in time but take two entries, pushing the later quarters
    // back by one entry. They must add up to 96 to stay on the beat.
    if (at >= 0) {
        out[static_cast<size_t>(at)] = first;
        out[static_cast<size_t>(at + 1)] = second;
    }
}

// A quarter, then eighths, each now and then split into sixteenths.
void QuarterThenEighths(LengthBuffer& out) {
    PatternWriter writer(out);
    writer.Add(96);
    while (!writer.Full()) {
        // Both choices last 48 ticks, so splitting an eighth never shifts what follows.
        if (OneIn(4))
            writer.Add({24, 24});
        else
            writer.Add(48);
    }
}

// Writes just the listed entries and leaves the rest of the buffer as it was, so the list must add
// up to the full chord length.
void Put(LengthBuffer& out, std::initializer_list<int32_t> lengths) {
    PatternWriter writer(out);
    writer.Add(lengths);
}

// Sixteenths, and then maybe eighths from an entry on or in the first entries.
void SixteenthsThenEighths(LengthBuffer& out, int laterChance) {
    FillLengths(out, kPatternEntries, 24);
    // Eight sixteenths come first, so the eighths begin at tick 192.
    if (OneIn(laterChance))
        SetRange(out, 8, 31, 48);
    else if (OneIn(2))
        FillLengths(out, 8, 48);
}

} // namespace

void FillLengths(LengthBuffer& out, int n, int32_t value) {
    SetRange(out, 0, n - 1, value);
}

void RhythmFor48(LengthBuffer& out) {
    // Sets one entry only, as a single eighth already fills the chord.
    out[0] = 48;
}

void RhythmFor96(LengthBuffer& out) {
    // One quarter half the time, four sixteenths in an eighth of cases, two eighths in the other
    // three eighths.
    if (OneIn(2))
        FillLengths(out, kPatternEntries, 96);
    else if (OneIn(4))
        FillLengths(out, kPatternEntries, 24);
    else
        FillLengths(out, kPatternEntries, 48);
}

void RhythmFor144(LengthBuffer& out) {
    if (OneIn(2))
        Put(out, {96, 48});
    else
        Put(out, {144});
}

void RhythmFor192(LengthBuffer& out) {
    if (OneIn(2)) {
        PatternWriter writer(out);
        while (!writer.Full()) {
            // 24 + 72 makes 96, so the dotted pair can stand in for any quarter.
            if (OneIn(3))
                writer.Add({24, 72});
            else
                writer.Add(96);
        }
    } else if (OneIn(3)) {
        FillLengths(out, kPatternEntries, 48);
    } else if (OneIn(5)) {
        FillLengths(out, kPatternEntries, 24);
    } else {
        // Reached in 4 of 15 cases (1/2 x 2/3 x 4/5): one note for the whole chord.
        FillLengths(out, kPatternEntries, 192);
    }
}

void RhythmFor240(LengthBuffer& out) {
    if (OneIn(2)) {
        if (OneIn(2))
            Put(out, {96, 48, 96});
        else if (OneIn(2))
            Put(out, {24, 120, 96});
        else
            Put(out, {144, 96});
    } else {
        // Half of all draws end here; the other half is shared by the three lists above, all
        // adding up to 240.
        Put(out, {144, 48, 48});
    }
}

void RhythmFor288(LengthBuffer& out) {
    if (OneIn(2))
        FillLengths(out, kPatternEntries, 96);
    else if (OneIn(2))
        FillLengths(out, kPatternEntries, 48);
    else
        FillLengths(out, kPatternEntries, 24);
}

void RhythmFor336(LengthBuffer& out) {
    if (OneIn(2)) {
        // Runs well past 336, so the reader has to cut it at the chord's end.
        QuarterThenEighths(out);
    } else if (OneIn(2)) {
        if (OneIn(2)) {
            // The lists in this block come up in a quarter of all draws, and half of those are one
            // of these first two.
            if (OneIn(2))
                Put(out, {192, 96, 48});
            else
                Put(out, {144, 96, 96});
        } else if (OneIn(4)) {
            if (OneIn(2))
                Put(out, {144, 48, 48, 96});
            else
                Put(out, {192, 48, 48, 48});
        } else if (OneIn(4)) {
            if (OneIn(2))
                Put(out, {144, 48, 96, 48});
            else
                Put(out, {192, 48, 96});
        } else {
            Put(out, {144, 96, 48, 48});
        }
    } else if (OneIn(2)) {
        Put(out, {336});
    } else {
        Put(out, {144, 192});
    }
}

void RhythmFor384(LengthBuffer& out) {
    if (OneIn(3)) {
        // With the pair on the last beat this gives 96, 96, 96, 48, 48, which is exactly 384.
        QuartersWithPair(out, 48, 48);
    } else if (OneIn(2)) {
        QuarterWalk(out);
    } else if (OneIn(6)) {
        // The pair and the walk take a third each, so this branch gets 1/3 x 1/6, or one draw in
        // 18.
        if (OneIn(3))
            Put(out, {48, 48, 48, 240});
        else
            Put(out, {24, 360});
    } else if (OneIn(4)) {
        Put(out, {24, 168, 24, 168});
    } else if (OneIn(2)) {
        FillLengths(out, kPatternEntries, 48);
        // Four eighths fill the first 192 ticks, then quarters take over.
        if (OneIn(3))
            SetRange(out, 4, 31, 96);
        else if (OneIn(2))
            SetRange(out, 0, 3, 96);
    } else if (RandomBetween(1, 5) <= 4) {
        FillLengths(out, kPatternEntries, 192);
    } else {
        SixteenthsThenEighths(out, 2);
    }
}

void RhythmFor432(LengthBuffer& out) {
    if (OneIn(2)) {
        QuarterThenEighths(out);
    } else if (RandomBetween(1, 4) <= 3) {
        // Three draws in eight come here. Every list has to keep the sum of 432: 96 + 192 + 48 +
        // 96, for example.
        if (OneIn(4)) {
            if (OneIn(2))
                Put(out, {144, 192, 96});
            else
                Put(out, {96, 192, 144});
        } else if (OneIn(4)) {
            if (OneIn(2))
                Put(out, {144, 192, 48, 48});
            else
                Put(out, {96, 192, 48, 96});
        } else if (OneIn(2)) {
            Put(out, {240, 192});
        } else {
            Put(out, {192, 240});
        }
    } else if (OneIn(4)) {
        if (OneIn(2))
            Put(out, {144, 96, 192});
        else
            Put(out, {96, 96, 240});
    } else if (OneIn(2)) {
        if (OneIn(2))
            Put(out, {144, 48, 192, 48});
        else
            Put(out, {96, 48, 192, 96});
    } else if (OneIn(2)) {
        Put(out, {144, 48, 48, 192});
    } else {
        Put(out, {96, 48, 48, 240});
    }
}

void RhythmFor720(LengthBuffer& out) {
    if (OneIn(2)) {
        FillLengths(out, kPatternEntries, 48);
        // One quarter and then 13 eighths make 96 + 624 = 720.
        out[0] = 96;
    } else if (OneIn(4)) {
        if (OneIn(2))
            Put(out, {144, 192, 192, 192});
        else
            Put(out, {192, 192, 192, 144});
    } else if (OneIn(2)) {
        // Each draw is kept in a variable because it sets two entries at once. 144 at one end goes
        // with 192 at the other, and 96 with 192 in the middle, so the sum is 720 in all four
        // forms.
        bool quarterFirst = OneIn(2);
        bool shortStart = OneIn(2);
        Put(out, {shortStart ? 144 : 192, 96, quarterFirst ? 96 : 192, quarterFirst ? 192 : 96,
                  shortStart ? 192 : 144});
    } else if (OneIn(2)) {
        Put(out, {384, 192, 144});
    } else {
        Put(out, {336, 192, 192});
    }
}

void RhythmFor768(LengthBuffer& out) {
    if (OneIn(4)) {
        FillLengths(out, kPatternEntries, 96);
    } else if (OneIn(2)) {
        QuarterWalk(out);
    } else if (OneIn(2)) {
        FillLengths(out, kPatternEntries, 48);
        // Four quarters fill the first 384 ticks, and here, unlike in a chord of 384, the eighths
        // after them are heard.
        if (OneIn(3))
            SetRange(out, 0, 3, 96);
        else if (OneIn(2))
            SetRange(out, 8, 31, 96);
    } else if (RandomBetween(1, 4) <= 3) {
        FillLengths(out, kPatternEntries, 192);
    } else {
        SixteenthsThenEighths(out, 3);
    }
}

void TripletRhythmFor384(LengthBuffer& out) {
    if (OneIn(3)) {
        // 64 + 32 replaces a quarter with a long and a short triplet note.
        QuartersWithPair(out, 64, 32);
    } else if (OneIn(2)) {
        TripletWalk(out);
    } else if (OneIn(6)) {
        // Both short-start lists add up to 384: 32 + 352, and twice 32 + 160.
        Put(out, {32, 352});
    } else if (OneIn(4)) {
        Put(out, {32, 160, 32, 160});
    } else {
        FillLengths(out, kPatternEntries, 192);
    }
}

// Plain quarters a quarter of the time; the walk and the half notes share the rest equally, at 3/8
// each.
void TripletRhythmFor768(LengthBuffer& out) {
    if (OneIn(4))
        FillLengths(out, kPatternEntries, 96);
    else if (OneIn(2))
        TripletWalk(out);
    else
        FillLengths(out, kPatternEntries, 192);
}

} // namespace zep
