/*
 * Corrects the pitches that the melody algorithms propose. IntervalCheck moves a pitch by
 * semitones until its scale weight meets a random level, and SnapToChordTones may exchange it for
 * a colour tone close to the previous note. Both read the part's settings from CurrentStyle and
 * give a rest, 0, back unchanged, so they can be chained.
 */
#include "compose/melody/MelodyPitches.h"

#include "compose/melody/PitchHelpers.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace zep {

namespace {

constexpr int kIntervalTries = 800;
constexpr int kSlowDownAfter = 100;
constexpr int kLargestJump = 23;
constexpr int kScaleNoteDraws = 1000;
constexpr int kNearPrevious = 3;

// Whether a leap beyond the largest jump may stand.
bool KeepsLargeJump(int pitch, int restRate) {
    // For rates 2, 3 and 4 a leap into 70..110 stands in 6 of 7, 4 of 5 and 1 of 2 cases. Rates 5
    // and 6 refuse it, and the remaining rates allow it.
    if (restRate >= 2 && restRate <= 4) {
        if (pitch < 70 || pitch > 110)
            return false;
        constexpr int kOdds[] = {7, 5, 2};
        return !OneIn(kOdds[restRate - 2]);
    }
    return restRate < 2 || restRate > 6;
}

// The first candidate within a few semitones of the previous note, else the pitch.
int NearestOf(std::initializer_list<int> candidates, int previous, int pitch) {
    // The order of the list decides, not the distance: with 65 and 62 offered and 62 before, 65 is
    // taken.
    for (int candidate : candidates)
        if (std::abs(candidate - previous) <= kNearPrevious)
            return candidate;
    return pitch;
}

} // namespace

int IntervalCheck(int pitch, const ScaleString& scale, int length, int previousUnit, int previous,
                  int positionInBar, int part) {
    const PartParams& params = CurrentStyle.partParams[part];
    for (int tries = 0; pitch != 0; ++tries) {
        if (tries >= kIntervalTries)
            return 0;
        int weight = scale.Weight(pitch);
        int level = params.dissonance;
        // Only a run of sixteenths may be as dissonant as the part allows.
        if (!(previousUnit == 1 && length == 24)) {
            level = std::max(level, 4);
            if (level == 10)
                level = 9;
        }
        int needed = RandomBetween(level, 10);
        // Lowers the demand by 1 for each hundred tries, so 250 tries take off 2 and a scale of
        // low weights can still yield a note.
        if (tries > kSlowDownAfter)
            needed -= tries / kSlowDownAfter;
        if (pitch == previous) {
            if (length == 96 && positionInBar != 0)
                pitch = 0;
            else
                needed += 1;
        }
        if (weight >= needed)
            return pitch;
        // Walks away from the previous note: after 60, a refused 62 becomes 63 and a refused 58
        // becomes 57. An equal pitch goes down, and reaching 0 ends the loop with a rest.
        pitch = std::clamp(pitch > previous ? pitch + 1 : pitch - 1, 0, 127);
        if (previous != 0 && std::abs(pitch - previous) > kLargestJump)
            return KeepsLargeJump(pitch, params.restRate) ? pitch : previous;
    }
    return pitch;
}

int SnapToChordTones(int pitch, int positionInBar, const ChordTones& chord, int previous, int length,
                     int part) {
    if (pitch == 0)
        return 0;
    const PartParams& params = CurrentStyle.partParams[part];
    int octave = 12 * (pitch / 12);
    int root = PitchClassOf(chord.root);
    // Tried at the start of each bar and for one note in five elsewhere. With root C, pitch 64 and
    // previous note 60, the first candidate is 62 and is taken.
    if (params.tension == 2 && (positionInBar == 0 || OneIn(5))) {
        return NearestOf({octave + PitchClassOf(root + 2), octave + PitchClassOf(chord.seventh),
                          octave + PitchClassOf(chord.fifth) + 2},
                         previous, pitch);
    }
    if (params.tension == 1 && length <= 96) {
        int previousClass = PitchClassOf(previous);
        // Resolves a blue note half the time by a semitone downwards, as 63 to 62.
        if (previous > 24 && (previousClass == 3 || previousClass == 10) && OneIn(2))
            return previous - 1;
        // The higher the dissonance setting, the rarer this draw succeeds. The candidates are
        // fixed pitch classes, whatever the chord.
        if (RandomBetween(1, params.dissonance) == 1 && PitchClassOf(pitch) != PitchClassOf(root + 10))
            return NearestOf({octave + 10, octave + 8, octave + 3}, previous, pitch);
    }
    return pitch;
}

int RandomScaleNote(const ChordCode& code) {
    ScaleString scale = ScaleOf(code);
    for (int i = 0; i < kScaleNoteDraws; ++i) {
        int k = RandomBetween(1, 12);
        // Pitch class 12 reads the terminator, which never qualifies.
        if (scale.text[4 + k] == '9')
            return 71 + k;
    }
    return 71 + RandomBetween(1, 12);
}

} // namespace zep
