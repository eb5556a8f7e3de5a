/*
 * Chooses how many ticks the next melody note lasts. NextNoteLength passes the request to one
 * routine according to the part's note-length mode, and each routine ends in ClampNoteLength, so a
 * note stops at the end of the cycle or chord. RhythmState keeps what must last between notes:
 * triplet groups, prepared patterns with their read index, and the slow style. The pattern and
 * slow modes renew their state at position 0, so a cycle has to be started there.
 * AdjustChordLengthMode9 belongs before a chord's first note, since it changes the length the
 * other routines work with.
 */
#include "compose/melody/MelodyRhythms.h"

#include "compose/melody/RhythmPatterns.h"
#include "music/common/Chance.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kNoSevenEightMessage = 60;
constexpr int32_t kSyncopationOn = 1;
constexpr int kTripletGroupNotes = 3;

bool AllTriplets() {
    return CurrentStyle.tripletFeel == kTripletAll;
}

// Two readings of one draw; the triplet value is used when the whole tune is in triplets.
struct LongChoice {
    int32_t straight;
    int32_t triplet;
};

// r is drawn from 1..9. Paired cases such as 48 and 64 are the same place in the bar on the
// straight and the triplet grid: at 0, any r but 1 leads to 48 or 64.
LongChoice LongChoiceAt(int position, int r) {
    auto in = [r](int from, int to) { return r >= from && r <= to; };
    switch (position) {
    case 0:
        return r == 1 ? LongChoice{144, 160} : LongChoice{48, 64};
    case 48:
    case 64:
        return in(2, 6) ? LongChoice{96, 96} : LongChoice{48, 32};
    case 96:
        return {48, 64};
    case 144:
    case 160:
        return in(6, 8) ? LongChoice{96, 96} : LongChoice{48, 32};
    case 192:
        if (in(1, 4))
            return {96, 96};
        return r == 5 || r == 9 ? LongChoice{48, 64} : LongChoice{48, 32};
    case 240:
    case 256:
        return r == 9 ? LongChoice{96, 96} : LongChoice{48, 32};
    case 288:
        if (r == 4 || r == 8)
            return {48, 64};
        return r == 9 ? LongChoice{48, 32} : LongChoice{96, 96};
    case 336:
    case 352:
        return r == 4 || r == 8 || r == 9 ? LongChoice{96, 32} : LongChoice{48, 32};
    default:
        return {48, 32};
    }
}

struct PatternFor {
    int32_t chordLength;
    void (*fill)(LengthBuffer&);
};

// Looked up by exact chord length; 576 and 672 share the filler of 288.
constexpr PatternFor kShortLongPatterns[] = {
    {48, RhythmFor48},   {96, RhythmFor96},   {144, RhythmFor144}, {192, RhythmFor192},
    {240, RhythmFor240}, {288, RhythmFor288}, {576, RhythmFor288}, {672, RhythmFor288},
    {336, RhythmFor336}, {384, RhythmFor384}, {432, RhythmFor432}, {720, RhythmFor720},
};

constexpr PatternFor kMixedPatterns[] = {
    {96, RhythmFor96},   {192, RhythmFor192}, {288, RhythmFor288}, {576, RhythmFor288},
    {672, RhythmFor288}, {384, RhythmFor384}, {768, RhythmFor768},
};

// Refills a prepared rhythm for the chord length; lengths without a pattern play quarters.
template <size_t N>
void FillPrepared(LengthBuffer& buffer, int chordLength, const PatternFor (&patterns)[N]) {
    for (const PatternFor& pattern : patterns) {
        if (pattern.chordLength == chordLength) {
            pattern.fill(buffer);
            return;
        }
    }
    FillLengths(buffer, kLengthBufferSize, 96);
}

void FillMixedTriplets(LengthBuffer& buffer, int chordLength) {
    // Quarters are laid down first, so a length with no triplet rhythm, including the reported
    // 672, still has something to play.
    FillLengths(buffer, kLengthBufferSize, 96);
    if (chordLength == 384)
        TripletRhythmFor384(buffer);
    else if (chordLength == 768)
        TripletRhythmFor768(buffer);
    else if (chordLength == 672)
        ShowNumberedError(kNoSevenEightMessage);
}

int32_t ReadPrepared(const LengthBuffer& buffer, int32_t& index) {
    // Brings any stored index into the buffer, negative ones too, as % keeps the sign in C++: -1
    // becomes the last slot.
    index = ((index % kLengthBufferSize) + kLengthBufferSize) % kLengthBufferSize;
    int32_t length = buffer[static_cast<size_t>(index)];
    index = (index + 1) % kLengthBufferSize;
    return length;
}

} // namespace

// With a cycle of 384, a note of 96 at 336 is cut to 48. At or past the end the result is 0, which
// the melody loop takes as a sign to fill the chord with a rest.
int32_t ClampNoteLength(int32_t length, int position, int cycle, int chordLength) {
    if (position + length > cycle)
        length = cycle - position;
    if (position + length > chordLength)
        length = chordLength - position;
    return std::max(length, 0);
}

int32_t NextNoteLength(RhythmState& state, int part, int position, int cycle, int chordLength,
                       int previousUnit) {
    switch (CurrentStyle.partParams[part].noteLengthMode) {
    case kLengthLong:
        // The table behind LongNoteLength names positions of a single bar. Taking a bar off both
        // values moves a later position onto it and leaves the remaining chord time the same.
        if (chordLength > kBarTicks && position >= kBarTicks) {
            chordLength -= kBarTicks;
            position -= kBarTicks;
        }
        return LongNoteLength(position, cycle, chordLength);
    case kLengthSlowFractuation:
        return SlowFractuationLength(state, position, cycle, chordLength);
    case kLengthMixed:
        return NextNoteLengthMode8(state, position, cycle, chordLength, previousUnit);
    case kLengthShortLong:
        return ShortLongLength(state, position, cycle, chordLength);
    default:
        return BasicNoteLength(state, part, position, cycle, chordLength, previousUnit);
    }
}

int32_t BasicNoteLength(RhythmState& state, int part, int position, int cycle, int chordLength,
                        int previousUnit) {
    const PartParams& params = CurrentStyle.partParams[part];
    // A mode no version wrote (style files bring any number) plays as the default one.
    int mode = params.noteLengthMode;
    if (mode < kLengthShort || mode > kLengthShortLong)
        mode = kLengthLongAndEven;
    bool syncopated = params.syncopation == kSyncopationOn;

    // Counted in sixteenths of 24 ticks. It stays 0 while a triplet group runs, because the length
    // is then fixed at 64.
    int unit = 0;
    if (state.tripletCount != 0) {
        ++state.tripletCount;
    } else if (mode == kLengthFractuation) {
        unit = EitherOf(2, 4);
    } else if (position % 96 != 0) {
        // Off the eighth grid the draw goes no higher than an eighth, which helps the melody back
        // onto the beat.
        if (position % 48 != 0)
            unit = syncopated && OneIn(2) ? 2 : RandomBetween(mode, 2);
        else if (mode == kLengthMechanical)
            unit = RandomBetween(1, 2);
        else
            unit = syncopated && OneIn(2) ? 4 : RandomBetween(mode, 4);
    } else if (mode == kLengthMechanical) {
        unit = OneIn(4) ? 2 : 1;
    } else {
        // The mode's own number is the lower bound, so higher modes lean towards longer notes. A
        // 10 opens a triplet group if the style has some triplets; otherwise 9 and 10 both mean an
        // eighth.
        unit = RandomBetween(mode, 10);
        if (unit == 9) {
            unit = 2;
        } else if (unit == 10) {
            if (CurrentStyle.tripletFeel == kTripletSome)
                state.tripletCount = 1;
            else
                unit = 2;
        }
        if (syncopated && TwoInThree())
            unit = 1;
    }

    int32_t length;
    if (state.tripletCount != 0) {
        length = 64;
        // The count goes 1, 2, 3 over successive calls and is then cleared: three notes of 64 fill
        // 192 ticks.
        if (state.tripletCount >= kTripletGroupNotes)
            state.tripletCount = 0;
    } else {
        // Dotted and odd units take the previous note's value.
        if (unit == 3 || unit == 5 || unit == 6 || unit == 7)
            unit = previousUnit == 0 ? 4 : previousUnit;
        // A drawn 5 after an eighth thus becomes 2 and gives 48; with no previous unit it gives a
        // quarter, 96.
        length = 24 * unit;
    }

    // Replaces the length drawn above. A note of 16 sets the flag so that the next is 16 as well,
    // and the pair fills 32 ticks and returns to the triplet grid.
    if (AllTriplets()) {
        if (mode == kLengthFractuation) {
            length = TwoInThree() ? 32 * RandomBetween(1, 3) : 96;
        } else if (state.pendingSixteenth) {
            length = 16;
            state.pendingSixteenth = false;
        } else if (OneIn(8)) {
            if (OneIn(4)) {
                length = 16;
                state.pendingSixteenth = true;
            } else {
                length = 32;
            }
        } else {
            length = 64;
        }
    }
    // Comes last and so overrides triplets too: 96 in 6 of 9 cases, 192 in 2 and 288 in 1.
    if (mode == kLengthLongDownBeat)
        length = OneIn(3) ? (OneIn(3) ? 288 : 192) : 96;
    return ClampNoteLength(length, position, cycle, chordLength);
}

int32_t LongNoteLength(int position, int cycle, int chordLength) {
    LongChoice choice = LongChoiceAt(position, RandomBetween(1, 9));
    return ClampNoteLength(AllTriplets() ? choice.triplet : choice.straight, position, cycle, chordLength);
}

int32_t SlowFractuationLength(RhythmState& state, int position, int cycle, int chordLength) {
    // The style is drawn once per cycle and kept for its later notes. Chords under a bar get 0..2
    // only, as styles 3 and 4 contrast the middle of a bar with its edges. A 5 counts as 0, which
    // makes the even style twice as likely.
    if (position == 0) {
        state.slowStyle = chordLength < kBarTicks ? RandomBetween(0, 2) : RandomBetween(0, 5);
        if (state.slowStyle == 5)
            state.slowStyle = 0;
    }
    int style = state.slowStyle;
    bool early = position < 192;
    // Exactly 288 still belongs to the middle.
    bool edge = position < 96 || position > 288;

    int32_t length;
    if (AllTriplets()) {
        int n;
        switch (style) {
        case 1:
            n = early ? RandomBetween(1, 3) : RandomBetween(3, 12);
            break;
        case 2:
            n = early ? RandomBetween(3, 12) : RandomBetween(1, 3);
            break;
        case 3:
            n = edge ? RandomBetween(1, 3) : RandomBetween(3, 8);
            break;
        case 4:
            n = edge ? RandomBetween(3, 8) : RandomBetween(1, 3);
            break;
        default:
            // 4 and 5 fall back to 1, so the shortest value comes up in three of five draws.
            n = RandomBetween(1, 5);
            if (n > 3)
                n = 1;
            break;
        }
        if (n > 3 && OneIn(3))
            n = 3;
        length = 32 * n;
    } else {
        // A range (low, high) draws h; every h but the top one gives 48 h, the top keeps the default.
        length = 48;
        int low = 0;
        int high = 0;
        bool shortRange = style == 0 || (style == 1 && early) || (style == 2 && !early) ||
                          (style == 3 && edge) || (style == 4 && !edge);
        if (shortRange) {
            // Draws 1 and 2 give 48 and 96, and 3 keeps the 48 set above.
            low = 1;
            high = 3;
        } else if (style == 1 || style == 2) {
            // Draws 2 to 8 give 96 to 384, and 9 keeps 144.
            length = 144;
            low = 2;
            high = 9;
        } else {
            // The length is final here; high stays 0, so the draw below is skipped.
            length = 48 * RandomBetween(2, 5);
        }
        if (high != 0) {
            int h = RandomBetween(low, high);
            if (h != high)
                length = 48 * h;
        }
    }
    return ClampNoteLength(length, position, cycle, chordLength);
}

int32_t ShortLongLength(RhythmState& state, int position, int cycle, int chordLength) {
    if (position == 0) {
        state.shortLongIndex = 0;
        if (AllTriplets())
            FillLengths(state.shortLong, kLengthBufferSize, 96);
        FillPrepared(state.shortLong, chordLength, kShortLongPatterns);
    }
    return ClampNoteLength(ReadPrepared(state.shortLong, state.shortLongIndex), position, cycle, chordLength);
}

int32_t NextNoteLengthMode8(RhythmState& state, int position, int cycle, int chordLength, int previousUnit) {
    if (position == 0) {
        state.mixedIndex = 0;
        if (AllTriplets()) {
            FillMixedTriplets(state.mixed, chordLength);
        } else if (chordLength != state.mixedChordLength || (previousUnit > 3 && OneIn(2))) {
            FillPrepared(state.mixed, chordLength, kMixedPatterns);
        }
        state.mixedChordLength = chordLength;
    }
    return ClampNoteLength(ReadPrepared(state.mixed, state.mixedIndex), position, cycle, chordLength);
}

void AdjustChordLengthMode9(RhythmState& state, int32_t& chordLength, bool lastOfSection, int part) {
    if (CurrentStyle.partParams[part].noteLengthMode != kLengthShortLong || CurrentStyle.meter != 0 ||
        AllTriplets())
        return;
    // Lengthens this chord by an eighth and lets the next repay it: 384 and 384 become 432 and
    // 336, still 768 together. A section's last chord may not start this, because no chord would
    // follow to give the time back.
    if (!state.anticipation && chordLength != 768 && !lastOfSection) {
        if (TwoInThree()) {
            chordLength += 48;
            state.anticipation = true;
        }
    } else if (state.anticipation) {
        chordLength -= 48;
        state.anticipation = false;
    }
}

} // namespace zep
