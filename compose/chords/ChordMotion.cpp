/*
 * Chooses chords by calculation instead of from a text: a chord's tones are scored against the
 * scale, and a candidate must also lie close to the chord before. The free search draws random
 * candidates until one passes both tests, while the cadence follows fixed resolutions and checks
 * the score alone. Both stop at a try limit and then return their last candidate, so a returned
 * chord need not have passed.
 */
#include "compose/chords/ChordMotion.h"

#include "compose/chords/ChordChoice.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/RootLetters.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Random.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace zep {

namespace {

// The motion search has no natural end; past this many candidates the last one stands.
constexpr int kMotionCandidateLimit = 10000;
constexpr int kFinalChordAttempts = 151;

using PitchClasses = std::array<int, 4>;

// The sorted pitch classes of the chord's root, third, fifth and seventh as its tones are built; a
// missing tone counts as C.
PitchClasses ChordPitchClasses(const ChordCode& code) {
    // The length is 0 because only the tones are used.
    ChordTones tones(MakeChordRecord(0, code));
    PitchClasses classes = {tones.root % 12, tones.third % 12, tones.fifth % 12, tones.seventh % 12};
    std::sort(classes.begin(), classes.end());
    return classes;
}

// Each of the four tones adds 0 to 2. Tones 0, 4, 7, 11 score 8; tones 2, 6, 9, 0 score 7, or 8 in
// a minor key, where 6 and 8 count in full. Tones 1, 3 and 10 add nothing.
int ScoreOf(const PitchClasses& classes) {
    bool minorKey = CurrentStyle.keyMode == 2;
    int score = 0;
    for (int pitchClass : classes) {
        switch (pitchClass) {
        case 0:
        case 2:
        case 4:
        case 5:
        case 7:
        case 9:
        case 11:
            score += 2;
            break;
        case 6:
        case 8:
            score += minorKey ? 2 : 1;
            break;
        default:
            break;
        }
    }
    return score;
}

// The least score a chord needs: at 8 all four tones must count in full, while 5 leaves room for a
// tone outside the scale.
int MotionLevel() {
    switch (CurrentStyle.chordStyle) {
    case kChordStyleComplex:
        return 5;
    case kChordStyleNormal:
        return 6;
    case kChordStyleSimple:
        return 7;
    default:
        return 8;
    }
}

// The subdominant style would get 8 from the default case; cadences relax that to 7.
int FinalMotionLevel() {
    return CurrentStyle.chordStyle == kChordStyleSubDominant ? 7 : MotionLevel();
}

// The root with three quality letters (third, fifth, seventh).
ChordCode WithQuality(char root, std::string_view quality) {
    ChordCode code;
    code.letters[0] = root;
    // Copies exactly three letters, so the quality must hold at least that many.
    std::copy_n(quality.begin(), 3, code.letters + 1);
    return code;
}

bool IsDominantSeventhCode(const ChordCode& code) {
    return code.Third() == 'M' && code.Seventh() == 's';
}

// True when the candidate moves smoothly enough from the starting tones.
bool AcceptsMotion(const ChordCode& start, const PitchClasses& from, const ChordCode& candidate,
                   const PitchClasses& to) {
    int atDistance[3] = {0, 0, 0};
    for (int tone : to) {
        // Each candidate tone is measured to its nearest starting tone by plain difference,
        // without wrapping at the octave. Tones more than 2 semitones away are not counted.
        int nearest = 12;
        for (int other : from)
            nearest = std::min(nearest, std::abs(tone - other));
        if (nearest <= 2)
            ++atDistance[nearest];
    }
    // From tones 2, 5, 7, 11 (a dominant seventh on 7) to 0, 4, 7, 11, two tones stay, one moves
    // by 1 and one by 2. That earns a point each for the single semitone, the dominant start, the
    // major seventh and the two common tones: 4, where 2 are enough.
    int points = atDistance[1] == 1 || atDistance[1] == 3 ? 1 : 0;
    if (IsDominantSeventhCode(start))
        ++points;
    if ((candidate.Third() == 'M' && candidate.Seventh() == 'S') ||
        (candidate.Third() == 'm' && candidate.Seventh() == 's'))
        ++points;
    if (atDistance[2] == 3)
        return true;
    // A candidate sharing three tones barely moves, so it passes outright only half the time;
    // otherwise the points decide.
    if (atDistance[0] == 3 && RandomBetween(1, 2) == 1)
        return true;
    if (atDistance[0] == 2)
        ++points;
    return points >= 2;
}

} // namespace

int MotionScore(const ChordCode& chord) {
    return ScoreOf(ChordPitchClasses(chord));
}

ChordCode NextChordByMotion(const ChordCode& current) {
    int level = MotionLevel();
    PitchClasses from = ChordPitchClasses(current);
    ChordCode candidate = current;
    for (int tries = 0; tries < kMotionCandidateLimit;) {
        PitchClasses to;
        do {
            candidate = RandomChordCode();
            // With even draws, a quarter of the candidates become half-diminished on their random
            // root, a quarter move a fifth above the current root, a sixth move a fourth above it,
            // and a third stay as drawn.
            if (RandomBetween(1, 4) == 1) {
                candidate = WithQuality(candidate.Root(), "mds");
            } else if (RandomBetween(1, 3) == 1) {
                candidate.letters[0] = RootLetterFifthUp(current.Root());
                if (RandomBetween(1, 2) == 1)
                    candidate = WithQuality(candidate.Root(), "MPs");
            } else if (RandomBetween(1, 3) == 1) {
                candidate.letters[0] = RootLetterFourthUp(current.Root());
                if (RandomBetween(1, 2) == 1)
                    candidate = WithQuality(candidate.Root(), "MPS");
            }
            to = ChordPitchClasses(candidate);
            // Counted in the inner loop so that one limit bounds both loops, however the
            // candidates fail.
            ++tries;
        } while (ScoreOf(to) < RandomBetween(level, 8) && tries < kMotionCandidateLimit);
        if (AcceptsMotion(current, from, candidate, to))
            break;
    }
    return candidate;
}

// A minor seventh leads to the dominant seventh a fourth up, and that to a major or minor seventh
// a fourth up again. Where a branch has only one outcome, the repeated attempts give the same
// chord, which is returned even when its score stays too low.
ChordCode NextFinalChordByMotion(const ChordCode& previous) {
    int level = FinalMotionLevel();
    ChordCode chord = Workspace.finalChord;
    for (int attempt = 1; attempt <= kFinalChordAttempts; ++attempt) {
        char root = previous.Root();
        if (previous.Third() == 'M' && previous.Seventh() == 's') {
            // From a dominant seventh on 7, the major choice has tones 0, 4, 7, 11 and scores 8.
            // The minor one has 0, 3, 7, 10 and scores 4, below every level, so it is drawn again.
            chord = WithQuality(RootLetterFourthUp(root), RandomBetween(1, 2) == 1 ? "MPS" : "mPs");
        } else if (previous.Third() == 'M' && previous.Seventh() == 'S') {
            switch (RandomBetween(1, 3)) {
            case 1:
                chord = WithQuality(RootLetterMovedBy(root, 2), "mPs");
                break;
            case 2:
                chord = WithQuality(RootLetterFourthUp(root), "MPS");
                break;
            default:
                chord = WithQuality(RootLetterMovedBy(root, 2), "MPs");
                break;
            }
        } else if (previous.Third() == 'm' && previous.Seventh() == 's') {
            chord = WithQuality(RootLetterFourthUp(root), "MPs");
        } else {
            chord = Workspace.finalChord;
        }
        if (MotionScore(chord) >= level)
            break;
    }
    return chord;
}

std::vector<ChordCode> MakeCadenceByMotion(ChordCode previous, int count) {
    std::vector<ChordCode> chords;
    for (int i = 0; i < count; ++i) {
        // Each chord becomes the start of the next, so from a minor seventh on 2 the cadence goes
        // to 7 and then to 0.
        previous = NextFinalChordByMotion(previous);
        chords.push_back(previous);
    }
    return chords;
}

} // namespace zep
