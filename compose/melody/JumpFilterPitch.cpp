/*
 * Chooses the next melody pitch through a chain of rules, each tried only if those before it did
 * not apply. JumpFilterPitch resolves a pending leap first, then may leap, take a chord tone,
 * repeat, rest or walk by steps. Four fields of PitchState carry over between calls: jumpCount
 * counts the calls since it was last cleared, pendingResolution marks a leap to be resolved,
 * offScale marks a pitch weighing less than 8, and jumpDirection keeps the last walk's direction.
 * Calls must therefore come in playing order.
 */
#include "compose/melody/JumpFilterPitch.h"

#include "compose/melody/PitchHelpers.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kMaxSteps = 101;
constexpr int kStrongWeight = 8;
constexpr int kBackInside = 7;

const PartParams& Melody() {
    return CurrentStyle.partParams[kPartMelody];
}

int FoldIntoMelodyRange(int note) {
    return FoldByOctaves(note, Melody().lowestNote, Melody().highestNote);
}

// Steps back inside the range, seven semitones from the end it left.
int KeepInside(int note) {
    if (note > Melody().highestNote)
        return Melody().highestNote - kBackInside;
    if (note < Melody().lowestNote)
        return Melody().lowestNote + kBackInside;
    return note;
}

int Rest(PitchState& state) {
    state.jumpCount = 0;
    state.offScale = false;
    state.pendingResolution = false;
    return 0;
}

int ChordTonePitch(PitchState& state, int a, int length, const ChordTones& chord, const ScaleString& scale) {
    const PartParams& melody = Melody();
    int middle = MiddleOctave(melody);
    int root = PitchClassOf(chord.root);
    int result;
    // A rest rate above 3 passes through both draws, 9 chances in 25 together instead of 1 in 5.
    if ((melody.restRate > 2 && OneIn(5)) || (melody.restRate > 3 && OneIn(5))) {
        state.jumpCount = 0;
        result = 0;
    } else if (a >= 12 && !state.offScale) {
        result = a;
    } else if (state.offScale) {
        // Resolves downward: the walk moves before it weighs, so from a = 74 it starts at 72 and
        // the first pitch tried is 71.
        result = ScaleStepFrom(scale, a - 2, -1);
        state.offScale = false;
    } else if (((melody.tension == 2 && OneIn(3)) || OneIn(3)) && length < 96) {
        switch (RandomBetween(1, 3)) {
        case 1:
            result = middle + PitchClassOf(root + 2);
            break;
        case 2:
            result = middle + PitchClassOf(chord.fifth + 2);
            break;
        default:
            result = middle + PitchClassOf(chord.seventh);
            break;
        }
        state.offScale = true;
    } else if (melody.tension == 1 && OneIn(2)) {
        constexpr int kBlueSteps[] = {0, 3, 10};
        result = middle + PitchClassOf(root + kBlueSteps[RandomBetween(1, 3) - 1]);
        state.offScale = true;
    } else {
        const int tones[] = {root, PitchClassOf(chord.third), PitchClassOf(chord.fifth)};
        result = middle + tones[RandomBetween(1, 3) - 1];
        state.offScale = false;
    }
    state.pendingResolution = false;
    return FoldIntoMelodyRange(result);
}

int LeapUp(PitchState& state, int a, const ScaleString& scale) {
    if (OneIn(2))
        a += 2;
    else if (OneIn(2))
        a += 7;
    else
        a += 4;
    int highest = Melody().highestNote;
    // Drops by the fewest steps of 4 that bring the pitch to highest or below: 89 against 84 is 5
    // over, (5 + 3) / 4 * 4 = 8, which gives 81.
    if (a > highest)
        a -= (a - highest + 3) / 4 * 4;
    a = ScaleStepFrom(scale, a, 1);
    state.pendingResolution = true;
    state.offScale = false;
    return a;
}

int StepWalk(PitchState& state, int a, const ScaleString& scale, int b, int chordLength, int position,
             int length) {
    const PartParams& melody = Melody();
    int direction;
    if (a > melody.highestNote)
        direction = -1;
    else if (a < melody.lowestNote || (state.offScale && state.jumpDirection == 1))
        direction = 1;
    else if (a > 11 && b < a)
        direction = OneIn(3) ? -1 : 1;
    else if (a > 11 && a == b)
        direction = 1;
    else if (a > 11)
        direction = OneIn(3) ? 1 : -1;
    else
        direction = RandomDirection();
    if (a + direction > melody.highestNote || a + direction < melody.lowestNote)
        direction = -direction;
    state.jumpDirection = direction;
    if (!(a >= 13 && OneIn(4)))
        a += direction;

    // A note that reaches the chord's end, or one that follows an off-scale pitch, needs a strong
    // tone. At position 144 with length 48 in a chord of 192 the minimum is 8, or 9 when
    // dissonance is above 8.
    int minimum = position + length >= chordLength || state.offScale ? 8 : (length >= 144 ? 6 : 5);
    if (melody.dissonance > 8)
        ++minimum;
    for (int i = 0; i < kMaxSteps && scale.Weight(a) < minimum && a > 11; ++i)
        a = KeepInside(a + direction);
    state.pendingResolution = false;
    return a;
}

} // namespace

int ScaleStepFrom(const ScaleString& scale, int start, int step) {
    if (start < 12)
        return 0;
    for (int i = 0; i < kMaxSteps; ++i) {
        int stepped = start + step;
        start = KeepInside(stepped);
        if (scale.Weight(stepped) >= kStrongWeight)
            break;
    }
    return start;
}

int JumpFilterPitch(PitchState& state, int a, const ScaleString& scale, int length, int positionInChord,
                    const ChordTones& chord, int previousUnit, int b, int chordLength) {
    const PartParams& melody = Melody();
    // After a rest the note before it stands in; if that is 0 too and no leap is pending, the
    // chord tone rule takes over.
    if (a == 0)
        a = b;
    ++state.jumpCount;
    int result;
    if (state.pendingResolution) {
        result = ScaleStepFrom(scale, a, -1);
        state.pendingResolution = false;
        state.offScale = false;
    } else if (length >= 96 && a >= 12 && OneIn(4) && !state.offScale) {
        result = LeapUp(state, a, scale);
    } else if (positionInChord == 0 || a == 0) {
        result = ChordTonePitch(state, a, length, chord, scale);
    } else if (OneIn(2) && !state.offScale) {
        result = a;
        state.pendingResolution = false;
        state.offScale = false;
    } else if (length > 48 || state.jumpCount < 4 || melody.restRate < 3 || !OneIn(3) || state.offScale) {
        // An off-scale pitch blocks the rests drawn from here on, as it does the repeat above, so
        // the line moves on instead of stopping on it.
        bool longUnit = previousUnit > 3;
        if (longUnit && state.jumpCount >= 4 && RandomBetween(0, melody.restRate) != 0 && OneIn(3) &&
            !state.offScale) {
            result = Rest(state);
        } else if (!(longUnit && state.jumpCount < 4) && state.jumpCount > 4 && !state.offScale && OneIn(4)) {
            result = Rest(state);
        } else {
            if (a > 11) {
                result = StepWalk(state, a, scale, b, chordLength, positionInChord, length);
            } else if (previousUnit < 4 || state.offScale) {
                // With b below 12 there is no height to step from, so the root in the middle
                // octave is used. With b = 60 the walk starts at 56 or 61 and first tries 55 or
                // 60.
                int near = b < 12 ? MiddleOctave(melody) + PitchClassOf(chord.root)
                                  : ScaleStepFrom(scale, EitherOf(b - 4, b + 1), -1);
                result = FoldIntoMelodyRange(near);
            } else {
                result = ScaleStepFrom(scale, EitherOf(b - 4, b + 1), -1);
            }
            state.pendingResolution = false;
            state.offScale = false;
        }
    } else {
        result = Rest(state);
    }
    // This has the last word on offScale: whatever a branch stored, the next call sees only how
    // the returned pitch weighs in the present scale.
    state.offScale = scale.Weight(result) < kStrongWeight;
    return result;
}

} // namespace zep
