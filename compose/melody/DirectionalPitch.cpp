/*
 * Picks the next melody pitch by drawing candidate steps until one weighs enough in the scale.
 * DirectionalPitch takes the part's range from the current style and calls one of two steppers in
 * a loop. DirectionalStep chooses by the last two notes, the chord and the place in the range, and
 * leaves the middle of the range to StepByInterval, while SimpleDirectionalStep walks in the
 * direction kept in PitchState. Only that walk writes the state, and it does so on rejected draws
 * too, so the direction can turn several times before one pitch is accepted.
 */
#include "compose/melody/DirectionalPitch.h"

#include "compose/melody/PitchHelpers.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

#include <initializer_list>

namespace zep {

namespace {

constexpr int kDirectionalDraws = 10000;

// The first candidate whose 1-in-3 draw succeeds, in order.
bool FirstOf(std::initializer_list<int> candidates, int& out) {
    // Earlier candidates win more often: the chances run 1/3, 2/9, 4/27 and so on. When no draw
    // succeeds, out keeps its old value and the caller's default or next rule decides.
    for (int candidate : candidates) {
        if (OneIn(3)) {
            out = candidate;
            return true;
        }
    }
    return false;
}

// From start, now and then top instead, then the note before, lowered toward top - 4 or freely.
int FallBack(int start, int top, int b) {
    int e = start;
    if (OneIn(3)) {
        e = top;
        if (OneIn(3)) {
            e = b;
            if (TwoInThree())
                e = top - 4;
            else if (OneIn(3))
                e = top - RandomBetween(0, 12);
        }
    }
    return e;
}

int StepByInterval(int a, int b) {
    int e = a + 10;
    // Positive after a rise and negative after a fall. It is not 0 here, since DirectionalStep
    // handles equal notes before calling.
    int interval = a - b;
    if (interval > 9) {
        // A rise of ten or more: with a = 72 and b = 60, FallBack starts at 70 and may swap that
        // for 72, 60, 68 or a pitch from 60 to 72.
        e = FallBack(a - 2, a, b);
    } else if (interval == 9) {
        if (TwoInThree())
            e = a - 2;
        else if (OneIn(3))
            e = FallBack(a - 4, a + 4, b);
        else
            e = a;
    } else if (interval >= 4) {
        if (!FirstOf({a, b}, e)) {
            if (TwoInThree()) {
                if (!FirstOf({a - 2, a + 4, a + 9, a - 4}, e))
                    e = TwoInThree() ? a - RandomBetween(0, 12) + 6 : a + 10;
            } else {
                e = a + 2;
            }
        }
    } else if (interval >= 1) {
        if (TwoInThree()) {
            e = a + 2;
        } else if (TwoInThree()) {
            e = a - 2;
        } else if (OneIn(3)) {
            if (!FirstOf({a + 4, b, a, a + 9}, e))
                e = TwoInThree() ? a - RandomBetween(0, 12) + 6 : a + 11;
        } else {
            e = a - 4;
        }
    } else if (interval >= -8) {
        if (!FirstOf({a + 4, a + 2, a - 2}, e)) {
            if (TwoInThree()) {
                if (!FirstOf({a + 9, a - 4}, e)) {
                    e = b;
                    if (TwoInThree())
                        e = a - 6 + RandomBetween(0, 12);
                }
            } else {
                e = a + 10;
            }
        }
    } else if (!FirstOf({b, a + 4}, e)) {
        if (TwoInThree()) {
            if (OneIn(3)) {
                e = a + 9;
            } else if (!FirstOf({a + 2, a - 2}, e)) {
                e = a - 4;
                if (TwoInThree())
                    e = a + RandomBetween(0, 12);
            }
        } else {
            e = a + 10;
        }
    }
    return e;
}

} // namespace

int SimpleDirectionalStep(PitchState& state, int previous, int highest, int lowest) {
    int start = previous == 0 ? (highest + lowest) / 2 : previous;
    if (OneIn(4))
        state.direction = -state.direction;
    int size;
    if (TwoInThree())
        size = RandomBetween(1, 2);
    else if (OneIn(2))
        size = 0;
    else if (OneIn(2))
        size = RandomBetween(3, 4);
    else if (OneIn(2))
        size = RandomBetween(5, 6);
    else
        size = RandomBetween(1, 6) + 6;
    int next = start + size * state.direction;
    // A step past an end turns the walk, and the same size is then taken the other way: from 70
    // with highest 72, a step of 5 upward would reach 75, so the result is 65 and the walk stays
    // downward.
    if (next < lowest || next > highest)
        state.direction = -state.direction;
    return start + size * state.direction;
}

int DirectionalStep(int a, int b, int highest, int lowest, const ChordTones& chord) {
    int root = PitchClassOf(chord.root);
    int e = a + 10;
    if (a == 0) {
        // This octave starts at or below lowest, so a chord tone may lie under the range and be
        // raised by the clamp: for lowest 55 the base is 48, and a root of class 0 ends up as 55.
        int base = 12 * (lowest / 12);
        if (OneIn(3))
            e = base + root;
        else if (OneIn(2))
            e = base + PitchClassOf(chord.third);
        else if (OneIn(2))
            e = base + PitchClassOf(chord.fifth);
        else
            e = RandomBetween(lowest, highest);
    } else if (b == 0) {
        // A 0 here is no rest: the clamp below raises it to a positive lowest. When the first draw
        // fails, e keeps a + 10.
        if (TwoInThree() && !FirstOf({a + 9, a + 4, a + 2, a - 2, a}, e))
            e = 0;
    } else if (a == b) {
        if (!FirstOf({a - 4, a + 4, a - 2, a + 2, a}, e))
            e = OneIn(3) ? a - 6 + RandomBetween(0, 12) : 0;
    } else if (PitchClassOf(a) == root && OneIn(2)) {
        // A seventh of 0 counts as absent. For root class 7 the test looks for class 5, as 7 + 10
        // = 17.
        bool minorSeventh = chord.seventh != 0 && PitchClassOf(chord.seventh) == PitchClassOf(root + 10);
        e = minorSeventh ? a + 10 : (OneIn(2) ? a + 9 : a + 4);
    } else if (a < highest - 4) {
        if (a <= lowest + 4) {
            if (TwoInThree())
                e = a + 9;
            else if (OneIn(2))
                e = a - RandomBetween(0, 4);
            else
                e = a + 10;
        } else {
            e = StepByInterval(a, b);
        }
    } else if (OneIn(2)) {
        e = a;
    } else if (OneIn(4)) {
        e = b;
        if (OneIn(4))
            e = a + RandomBetween(0, 4);
    } else {
        e = a - RandomBetween(0, 4);
    }

    if (e > highest)
        e = highest;
    if (e < lowest)
        e = lowest;
    // The leading tone below the root goes down to the seventh's side.
    if (PitchClassOf(e) == PitchClassOf(root + 11))
        --e;
    return e;
}

int DirectionalPitch(PitchState& state, int previous, int beforePrevious, const ScaleString& scale,
                     int positionInChord, int part, int strength, const ChordTones& chord) {
    const PartParams& params = CurrentStyle.partParams[part];
    int needed = positionInChord == 0 ? 8 : 5;
    int candidate = 0;
    for (int i = 0; i < kDirectionalDraws; ++i) {
        candidate =
            strength == 1
                ? DirectionalStep(previous, beforePrevious, params.highestNote, params.lowestNote, chord)
                : SimpleDirectionalStep(state, previous, params.highestNote, params.lowestNote);
        if (scale.Weight(candidate) >= needed)
            break;
    }
    return candidate;
}

} // namespace zep
