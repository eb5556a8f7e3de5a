/*
 * Picks the melody's next pitch by stepping from the previous one by a drawn interval in the
 * current direction, then pulling the result onto scale or chord tones and into the part's range.
 * A previous pitch below 12 gives nothing to step from, so a new start is drawn around the middle
 * of the range. PitchState carries the direction, the last position, the last start offset and
 * whether the last note was a chord tone, so calls must follow the notes in order.
 */
#include "compose/melody/MelodyTablePitch.h"

#include "compose/melody/MelodyRhythms.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

#include <cstdlib>

namespace zep {

namespace {

constexpr int kIntervals[8] = {0, 1, 3, 5, 6, 8, 10, 12};
constexpr int kIntervalDraws = 37;
constexpr int kTurnTries = 100;
constexpr int kStartDraws = 1000;
constexpr int kMaxOctaves = 11;

enum MelodyCheck { kAdjustFirst = 0, kAdjustLong = 1, kDontContinueDissonant = 3 };

bool Checked(MelodyCheck check) {
    return CurrentStyle.melodyChecks[check] != 0;
}

int MinimumWeight(int dissonance) {
    if (dissonance < 4)
        return 1;
    return dissonance < 9 ? 3 : 5;
}

// One threshold serves all draws, so a low table value passes more easily: 0 passes every
// threshold, 80 only those up to 20. After 37 draws the last class stands.
int DrawIntervalClass() {
    int threshold = RandomBetween(0, 99);
    int k = RandomBetween(0, 7);
    for (int i = 1; i < kIntervalDraws && 100 - CurrentStyle.melodyTable[0][k] < threshold; ++i)
        k = RandomBetween(0, 7);
    return k;
}

// Whether the melody turns after an interval of class k, by the table's second row.
void MaybeTurn(int& direction, int k) {
    // A bias of 0 gives even odds and 50 can only turn. If all tries stay undecided, the direction
    // is kept.
    int bias = CurrentStyle.melodyTable[1][k];
    for (int i = 0; i < kTurnTries; ++i) {
        int turn = RandomBetween(0, 1);
        int value = RandomBetween(0, 100);
        if (turn == 1 && value < bias + 50) {
            direction = -direction;
            return;
        }
        if (turn == 0 && value < 50 - bias)
            return;
    }
}

} // namespace

int NextMelodyPitch(PitchState& state, int a, const ChordTones& chord, int position, int32_t& length,
                    int chordLength) {
    const PartParams& melody = CurrentStyle.partParams[kPartMelody];
    int& direction = state.tableDirection;
    if (a <= melody.lowestNote - 12)
        direction = 1;
    else if (a >= melody.highestNote - 12)
        direction = -1;
    // A position that has not moved past the last one means the count restarted with another
    // chord.
    bool newChord = position == 0 || position <= state.tablePosition;
    state.tablePosition = position;

    int m;
    if (a >= 12) {
        int k = DrawIntervalClass();
        m = chord.NextScaleNote(a + kIntervals[k] * direction, direction, MinimumWeight(melody.dissonance));
        if (Checked(kAdjustFirst) && newChord)
            chord.SnapToTriadTone(m, direction);
        if (Checked(kAdjustLong)) {
            // The halved length feeds the tests below: 96 becomes 48 and skips the next snap,
            // while 192 becomes 96 and is snapped.
            if (!chord.HasPitchClass(m) && length >= 96 && CurrentStyle.tripletFeel != kTripletAll)
                length /= 2;
            if (length >= 96)
                chord.SnapToChordTone(m, direction);
        }
        if (Checked(kDontContinueDissonant) && !state.lastWasChordTone)
            chord.SnapToChordTone(m, direction);
        if (length + position >= chordLength)
            chord.SnapToTriadTone(m, direction);
        if (m - a > 12)
            m -= 12;
        else if (a - m > 12)
            m += 12;
        MaybeTurn(direction, k);
    } else {
        int offset = RandomBetween(0, 10);
        // Keeps a new start within 4 semitones of the last start's offset.
        for (int i = 1; i < kStartDraws && std::abs(offset - state.tableStartOffset) > 4; ++i)
            offset = RandomBetween(0, 10);
        state.tableStartOffset = offset;
        m = (melody.highestNote + melody.lowestNote) / 2 + offset - 18;
        chord.SnapToTriadTone(m, 1);
        direction = OneIn(3) ? 1 : -1;
    }

    // Rests can only follow a chord tone, so a dissonance is not left hanging.
    if (state.lastWasChordTone && RandomBetween(0, 16) < melody.restRate) {
        m = 0;
    } else if (m > 12) {
        for (int i = 0; i < kMaxOctaves && m <= melody.lowestNote; ++i)
            m += 12;
        for (int i = 0; i < kMaxOctaves && m >= melody.highestNote; ++i)
            m -= 12;
    }
    state.lastWasChordTone = chord.HasPitchClass(m) != 0;
    return m;
}

} // namespace zep
