// The bass "Long Riff": a two-bar riff of chord degrees, made anew for every tune or replayed from
// the style, and its player.

#include "compose/bass/BassGenerator.h"
#include "compose/bass/BassLine.h"
#include "music/common/Chance.h"
#include "music/common/Messages.h"
#include "style/MelodyFigures.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kFixedRiffHarmony = 41;
// A weak tone climbs to the next strong one; a scale with no strong tone stops it after an octave.
constexpr int kWeakClimbLimit = 12;
constexpr int kBarEndUnits = 32;
constexpr int kSecondPhraseUnits = 16;

int RiffUnit() {
    return BassLine::Triplet() ? 32 : 24;
}

// The riff the style keeps: its 96 signed bytes. The end of the bytes ends the riff where no 0
// does.
BassRiff RiffFromStyle() {
    BassRiff riff(std::begin(CurrentStyle.riffRhythm), std::end(CurrentStyle.riffRhythm));
    riff.push_back(0);
    return riff;
}

void StoreRiff(const BassRiff& riff) {
    for (size_t i = 0; i < kRiffBytes; ++i)
        CurrentStyle.riffRhythm[i] = static_cast<int8_t>(i < riff.size() ? riff[i] & 0xFF : 0);
}

// Walks the riff's triples; a length of 0 or less ends the riff as its ending 0 does.
class RiffCursor {
public:
    explicit RiffCursor(const BassRiff& riff) : riff_(riff) {}

    bool Empty() const { return !ValidAt(0); }
    void Restart() { position_ = 0; }
    // The triple at the position, returning to the first at the end of the riff.
    std::array<int32_t, 3> Take() {
        if (!ValidAt(position_))
            position_ = 0;
        std::array<int32_t, 3> triple = {riff_[position_], riff_[position_ + 1], riff_[position_ + 2]};
        position_ += 3;
        return triple;
    }

private:
    bool ValidAt(size_t position) const { return position + 2 < riff_.size() && riff_[position] > 0; }

    const BassRiff& riff_;
    size_t position_ = 0;
};

// The chord tone a degree names, two octaves down and moved up past weak tones; 0 when silent.
int RiffTone(BassLine& line, const ChordTones& chord, int32_t degree) {
    if (degree < 0 || degree > kLastRiffDegree)
        return 0;
    const ChordToneStep& step = kRiffDegreeSteps[degree];
    int tone = ChordToneValue(chord, step.tone) + step.semitones - 24;
    for (int i = 0; i < kWeakClimbLimit && tone > 0 && line.Weak(tone); ++i)
        ++tone;
    return tone > 0 ? tone : 0;
}

int RiffVelocity(int tone) {
    return tone > 0 ? 54 + RandomBetween(20, 30) : 0;
}

// One triple of `units` units from `at`: its two degrees sound together.
void PlayTriple(BassLine& line, int at, int units, int unit, int32_t firstDegree, int32_t secondDegree) {
    const ChordTones& chord = line.Chord();
    int first = RiffTone(line, chord, firstDegree);
    int second = first > 0 ? RiffTone(line, chord, secondDegree) : 0;
    int firstVelocity = RiffVelocity(first);
    int secondVelocity = RiffVelocity(second);
    int span = units * unit;
    int firstDuration = units == 2 && RandomBetween(1, 2) == 1 ? span - 20 : span - 2;
    if (first > 0)
        line.Note(at, first, firstDuration, firstVelocity);
    if (second > 0)
        line.Note(at, second, span - 20, secondVelocity);
}

} // namespace

void WriteBassLongRiff(int channel, MidiTrackData& track) {
    BassRiff riff;
    if (CurrentStyle.harmonyMainPattern == kFixedRiffHarmony) {
        riff = RiffFromStyle();
    } else {
        GenerateBassRiff(riff);
        StoreRiff(riff);
    }
    const int unit = RiffUnit();
    RiffCursor cursor(riff);
    BassLine line(channel, track);
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        int window = chord.length / unit;
        if (line.IsLast()) {
            if (window < 1)
                ShowNumberedError(0);
            else
                line.Note(0, chord.bass, window * unit - 2, 54 + RandomBetween(20, 30));
            return;
        }
        if (cursor.Empty())
            continue;
        if (window <= 4 || window == 32)
            cursor.Restart();
        for (int filled = 0; filled < window;) {
            std::array<int32_t, 3> triple = cursor.Take();
            int units = std::min(triple[0], window - filled);
            PlayTriple(line, filled * unit, units, unit, triple[1], triple[2]);
            filled += units;
        }
    }
}

void GenerateBassRiff(BassRiff& riff) {
    struct Triple {
        int length;
        int degree;
    };
    riff.clear();
    bool triplet = BassLine::Triplet();
    int meter = BassLine::Meter();
    if (triplet && meter != kMeter44 && meter != kMeter34) {
        riff.push_back(0);
        return;
    }
    int span = triplet ? (meter == kMeter44 ? 24 : 18)
                       : (meter == kMeter44   ? 32
                          : meter == kMeter34 ? 24
                                              : 28);
    int motifLength = OneIn(2) ? RandomBetween(4, 32) : RandomBetween(4, 8);
    int runOdds = RandomBetween(4, 8);
    std::vector<Triple> motif;
    int sum = 0;
    int restRun = 0;
    int run = 0;
    int runStep = 1;
    bool first = true;
    bool secondPhrasePending = true;
    // Read only from the second triple on.
    int previous = 4;
    for (int count = 0; sum < span && count < kMaxRiffTriples; ++count) {
        if (restRun == 0 && run == 0) {
            if (OneIn(3)) {
                restRun = 3;
            } else if (OneIn(runOdds) && sum % 2 == 0) {
                run = 4;
                runStep = RandomDirection();
            }
        }
        bool building = count < motifLength;
        const Triple* repeat = building ? nullptr : &motif[static_cast<size_t>(count % motifLength)];

        int length;
        if (repeat)
            length = std::max(repeat->length, 1);
        else if (restRun > 0)
            length = 2;
        else if (run > 0)
            length = 1;
        else if (OneIn(3))
            length = 2;
        else if (OneIn(3))
            length = RandomBetween(1, 4);
        else
            length = EitherOf(4, 8);
        bool barEnd = false;
        if (sum + length >= kBarEndUnits) {
            length = kBarEndUnits - sum;
            barEnd = true;
        }

        int degree;
        if (repeat) {
            degree = repeat->degree;
        } else if (restRun == 0 && run == 0 && OneIn(3)) {
            degree = count > 0 && IsRiffChordDegree(previous) ? kSilentRiffDegree : DrawRiffChordDegree();
        } else if (count > 0 && OneIn(6)) {
            degree = previous;
        } else {
            bool phraseStart = false;
            if (first) {
                first = false;
                phraseStart = true;
            } else if (barEnd) {
                phraseStart = true;
            } else if (secondPhrasePending && sum >= kSecondPhraseUnits) {
                secondPhrasePending = false;
                phraseStart = true;
            } else {
                phraseStart = length >= 4 || previous == kSilentRiffDegree || OneIn(4);
            }
            if (phraseStart) {
                degree = DrawRiffChordDegree();
            } else {
                degree = previous + (run > 0 ? runStep : RandomBetween(0, 4) - 2);
                if (degree < 0)
                    degree = 2;
                else if (degree > kLastRiffDegree)
                    degree = 9;
            }
        }
        // Tones a step off the chord are held only briefly, except at the end of a rest run.
        if (IsRiffPassingDegree(degree) && length >= 2 && restRun != 1)
            ++degree;

        int second = degree == kSilentRiffDegree || OneIn(4) ? kSilentRiffDegree : degree - 3;
        if (second < 0)
            second = kSilentRiffDegree;
        riff.insert(riff.end(), {length, degree, second});
        motif.push_back({length, degree});
        previous = degree;
        sum += length;
        if (restRun > 0)
            --restRun;
        if (run > 0)
            --run;
    }
    riff.push_back(0);
}

} // namespace zep
