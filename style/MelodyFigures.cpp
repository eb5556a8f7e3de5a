/*
 * Draws the random figures that melody-type parts play: tone codes, step codes with durations, and
 * one bar of riff triples. The tone figure reads the current style's melody settings and the riff
 * reads a style's meter and triplet feel, while the step figure depends on random draws alone.
 * Later choices build on earlier ones within a figure, so the order of the draws shapes the
 * result.
 */
#include "style/MelodyFigures.h"

#include "music/common/Chance.h"
#include "style/MelodyOptionValues.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

// Tone codes by the draw 0..23.
constexpr int32_t kToneCodes[24] = {0, 11, 7, 12, 6, 13, 5,  14, 4,  15, 3, 16,
                                    2, 17, 1, 18, 0, 11, 13, 5,  15, 3,  1, 18};
constexpr int kSilentRunMax = 4;

// A root, third or fifth in any octave.
bool IsConsonantStart(int32_t code) {
    // Codes 1, 3, 5, 11, 13, 15 and 18 pass. Code 4, a fifth lowered by 2, fails the octave test.
    const ChordToneStep& step = kToneCodeSteps[code];
    return step.tone != ChordToneName::kNone && step.tone != ChordToneName::kSeventh &&
           step.semitones % 12 == 0;
}

bool LeadsToRoot(int32_t code) {
    return code == 2 || code == 5 || code == 7;
}

} // namespace

void MakeToneFigure(ToneFigure& out) {
    const PartParams& melody = CurrentStyle.partParams[kPartMelody];
    // The table lists silence and the seven consonant codes twice and the other eight once, so
    // code 11 comes up 2 times in 24 but code 12 once.
    for (int32_t& code : out)
        code = kToneCodes[RandomBetween(0, 23)];

    // Positions may repeat, so fewer steps than drawn can fall silent.
    int silent = RandomBetween(0, melody.restRate);
    for (int i = 0; i < silent; ++i)
        out[static_cast<size_t>(RandomBetween(0, kToneFigureSteps - 1))] = 0;
    // Then comes one block of up to four silent steps, cut at the end: a run of 4 from step 62
    // silences 62 and 63.
    int run = RandomBetween(0, kSilentRunMax);
    int start = RandomBetween(0, kToneFigureSteps - 1);
    for (int i = start; i < start + run && i < kToneFigureSteps; ++i)
        out[static_cast<size_t>(i)] = 0;

    auto first = std::find_if(out.begin(), out.end(), [](int32_t code) { return code != 0; });
    if (first == out.end() || IsConsonantStart(*first))
        return;
    // A seventh start is left alone while dissonance is below 9, other off-chord starts while it
    // is below 4. From there on, three draws in four replace it with the root, third or fifth an
    // octave up.
    bool mild = kToneCodeSteps[*first].tone == ChordToneName::kSeventh;
    if ((mild && melody.dissonance < 9) || melody.dissonance < 4)
        return;
    switch (RandomBetween(1, 4)) {
    case 1:
        *first = 11;
        break;
    case 2:
        *first = 13;
        break;
    case 3:
        *first = 15;
        break;
    default:
        break;
    }
}

void MakeStepFigure(StepFigure& codes, StepFigure& durations) {
    // Marks entries as not yet reached; the loop below overwrites them as it goes.
    for (int i = 0; i < kStepFigureSteps; ++i) {
        codes[static_cast<size_t>(i)] = -i;
        durations[static_cast<size_t>(i)] = -i;
    }
    auto at = [](StepFigure& figure, int i) -> int32_t& { return figure[static_cast<size_t>(i)]; };
    // Two one-unit steps; the second gets its code from the caller.
    auto startPair = [&](int i) {
        at(durations, i) = 1;
        at(codes, i) = 1;
        if (i + 1 < kStepFigureSteps)
            at(durations, i + 1) = 1;
    };

    // Drawn once for the whole figure: 0 allows opening pairs, below 2 the later pairs, and below
    // 3 the six-unit steps.
    int a = RandomBetween(0, 4);
    int sum = 0;
    for (int i = 0; i < kStepFigureSteps;) {
        int c;
        if (a == 0 && OneIn(4)) {
            startPair(i);
            c = sum + 2;
            // A pair begun on the last entry has no room for its second step, and the first is
            // already complete.
            if (++i >= kStepFigureSteps)
                break;
        } else {
            if (OneIn(3))
                sum += 2;
            if (a < 3 && OneIn(8)) {
                at(durations, i) = 6;
                c = sum;
            } else {
                at(durations, i) = EitherOf(2, 4);
                c = sum + at(durations, i);
            }
        }

        bool previousLeads = i > 0 && LeadsToRoot(at(codes, i - 1));
        int32_t duration = at(durations, i);
        // The running sum never falls, so code 2 can appear only while c is below 12 and code 5
        // only while it is below 10.
        if (i > 0 && c < 12 && duration <= 2 && OneIn(4)) {
            at(codes, i) = previousLeads ? 1 : 2;
        } else if (i > 0 && duration <= 2 && OneIn(3)) {
            if (previousLeads)
                at(codes, i) = 1;
            else
                at(codes, i) = c < 10 && OneIn(2) ? 5 : 7;
        } else if (OneIn(3)) {
            if (duration == 4)
                at(codes, i) = OneIn(3) ? 1 : (OneIn(3) ? 6 : 3);
            else
                at(codes, i) = 3;
        } else if (a < 2 && OneIn(6)) {
            startPair(i);
            if (i + 1 < kStepFigureSteps)
                at(codes, i + 1) = 3;
            c += 2;
            // The pair filled two entries, so the index moves on twice.
            ++i;
        } else {
            at(codes, i) = OneIn(3) ? 4 : 1;
        }
        sum = c;
        ++i;
    }
}

int RiffBarUnits() {
    return RiffBarUnits(CurrentStyle);
}

// A quarter note is 8 units, or 6 when everything is in triplets, so 3/4 gives 24 or 18. A style
// with only some triplets keeps the straight count.
int RiffBarUnits(const StyleData& style) {
    bool triplets = style.tripletFeel == kTripletAll;
    switch (style.meter) {
    case 0:
        return triplets ? 24 : 32;
    case 1:
        return triplets ? 18 : 24;
    default:
        return triplets ? 0 : 28;
    }
}

int RiffFigureTriples(const RiffFigure& figure) {
    int count = 0;
    // The count limit comes first, so the scan stops after 32 triples at the latest.
    while (count < kRiffTriples && figure[static_cast<size_t>(3 * count)] != 0)
        ++count;
    return count;
}

void GenerateRiffFigure(RiffFigure& out) {
    GenerateRiffFigure(out, CurrentStyle);
}

void GenerateRiffFigure(RiffFigure& out, const StyleData& style) {
    // Clearing first makes the early return below leave a valid empty figure.
    out.fill(0);
    int bar = RiffBarUnits(style);
    if (bar == 0)
        return;

    int doubling = RandomBetween(2, 4);
    int runChance = RandomBetween(4, 8);
    // From note motifSize on, lengths and degrees are echoed from the start of the motif. The
    // largest size, 32, just fits the array.
    int motifSize = OneIn(2) ? RandomBetween(4, 8) : RandomBetween(4, 32);

    struct MotifNote {
        int length = 0;
        int degree = 0;
    };
    std::array<MotifNote, kRiffTriples> motif{};
    int units = 0;
    int count = 0;
    int previous = 0;
    bool lateChordToneDone = false;
    // The active run: notes left, their length and the degree step between them.
    int runLeft = 0;
    int runLength = 0;
    int runStep = 0;

    while (units < bar && count < kRiffTriples) {
        if (runLeft == 0) {
            // A run is three notes of length 2 on one degree or four of length 1 moving up or
            // down.
            if (OneIn(3)) {
                runLeft = 3;
                runLength = 2;
                runStep = 0;
            } else if (units % 2 == 0 && OneIn(runChance)) {
                runLeft = 4;
                runLength = 1;
                runStep = RandomDirection();
            }
        }
        bool inRun = runLeft > 0;
        bool inMotif = count < motifSize;
        const MotifNote& echo = motif[static_cast<size_t>(count % motifSize)];

        int length;
        if (!inMotif)
            length = std::max(echo.length, 1);
        else if (inRun)
            length = runLength;
        else if (OneIn(2))
            length = 2;
        else
            length = OneIn(2) ? RandomBetween(1, 4) : 4 * RandomBetween(1, 2);
        // Echoes can be doubled too, so a repeat need not match its motif in length.
        if (length < 3 && OneIn(doubling))
            length *= 2;
        bool barEnd = units + length >= bar;
        // Cuts the last note to fill the bar exactly: at unit 30 of 32, a length of 4 becomes 2.
        if (barEnd)
            length = bar - units;

        int degree;
        if (!inMotif) {
            degree = echo.degree;
        } else if (!inRun && OneIn(3)) {
            // The first note takes a chord degree whichever branch it reaches, so the figure never
            // opens on silence.
            degree = count > 0 && IsRiffChordDegree(previous) ? kSilentRiffDegree : DrawRiffChordDegree();
        } else if (count > 0 && OneIn(6)) {
            degree = previous;
        } else if (count == 0 || barEnd) {
            degree = DrawRiffChordDegree();
        } else if (!lateChordToneDone && units > 15) {
            degree = DrawRiffChordDegree();
            lateChordToneDone = true;
        } else if (length >= 4 || previous == kSilentRiffDegree || OneIn(4)) {
            degree = DrawRiffChordDegree();
        } else {
            degree = previous + (inRun ? runStep : RandomBetween(0, 4) - 2);
            // Steps off either end come back inside the range, so -1 becomes 2 and 12 becomes 9.
            if (degree < 0)
                degree = 2;
            else if (degree > kLastRiffDegree)
                degree = 9;
        }
        // With runLeft counting 3, 2, 1, this picks the middle note of a three-note run, which may
        // stay on a passing degree.
        bool lastOfShortRun = inRun && runLength == 2 && runLeft == 2;
        if (IsRiffPassingDegree(degree) && length > 1 && !lastOfShortRun)
            ++degree;
        // The second tone lies three degrees lower, so 8 gives 5, while 1 falls below the range
        // and becomes silent.
        int second = degree == kSilentRiffDegree || OneIn(4) ? kSilentRiffDegree
                                                             : std::max(degree - 3, kSilentRiffDegree);

        size_t slot = static_cast<size_t>(3 * count);
        out[slot] = length;
        out[slot + 1] = degree;
        out[slot + 2] = second;
        if (inMotif)
            motif[static_cast<size_t>(count)] = {length, degree};
        units += length;
        previous = degree;
        ++count;
        if (runLeft > 0)
            --runLeft;
    }
    // After 32 triples this is index 96, the extra element kept for the end mark.
    out[static_cast<size_t>(3 * count)] = 0;
}

} // namespace zep
