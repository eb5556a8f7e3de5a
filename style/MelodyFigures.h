#pragma once

#include "music/common/Random.h"
#include "style/ChordToneSteps.h"

#include <array>
#include <cstdint>

namespace zep {

struct StyleData;

inline constexpr int kToneFigureSteps = 64;
inline constexpr int kStepFigureSteps = 40;
inline constexpr int kRiffTriples = 32;

// The tone each code 0..18 of a tone figure names (0, 8, 9 and 10 none).
inline constexpr int kLastToneCode = 18;
inline constexpr ChordToneStep kToneCodeSteps[kLastToneCode + 1] = {
    {ChordToneName::kNone, 0},   {ChordToneName::kRoot, 0},    {ChordToneName::kRoot, 2},
    {ChordToneName::kThird, 0},  {ChordToneName::kFifth, -2},  {ChordToneName::kFifth, 0},
    {ChordToneName::kFifth, 2},  {ChordToneName::kSeventh, 0}, {ChordToneName::kNone, 0},
    {ChordToneName::kNone, 0},   {ChordToneName::kNone, 0},    {ChordToneName::kRoot, 12},
    {ChordToneName::kRoot, 14},  {ChordToneName::kThird, 12},  {ChordToneName::kFifth, 10},
    {ChordToneName::kFifth, 12}, {ChordToneName::kFifth, 14},  {ChordToneName::kSeventh, 12},
    {ChordToneName::kRoot, 12},
};

// The degrees of a riff figure: -1 silent, 0..11 the tones below, from the fifth an octave down to
// the root an octave up.
inline constexpr int kSilentRiffDegree = -1;
inline constexpr int kLastRiffDegree = 11;
inline constexpr ChordToneStep kRiffDegreeSteps[kLastRiffDegree + 1] = {
    {ChordToneName::kFifth, -12},   {ChordToneName::kFifth, -12}, {ChordToneName::kFifth, -10},
    {ChordToneName::kSeventh, -12}, {ChordToneName::kRoot, 0},    {ChordToneName::kRoot, 2},
    {ChordToneName::kThird, 0},     {ChordToneName::kFifth, -2},  {ChordToneName::kFifth, 0},
    {ChordToneName::kFifth, 2},     {ChordToneName::kSeventh, 0}, {ChordToneName::kRoot, 12},
};

// 4, 6 or 8: root, third or fifth.
inline int DrawRiffChordDegree() {
    return 4 + 2 * RandomBetween(0, 2);
}

inline bool IsRiffChordDegree(int degree) {
    return degree == 4 || degree == 6 || degree == 8;
}

// A degree a step off the chord, which a longer note leaves for the degree above.
inline bool IsRiffPassingDegree(int degree) {
    return degree == 0 || degree == 3 || degree == 7 || degree == 10;
}

using ToneFigure = std::array<int32_t, kToneFigureSteps>;
using StepFigure = std::array<int32_t, kStepFigureSteps>;
// (length in units, degree, second degree) triples, ended by a length of 0.
using RiffFigure = std::array<int32_t, 3 * kRiffTriples + 1>;

// 64 tone codes 0..18 (0 silent), the first sounding one held to the melody's dissonance.
void MakeToneFigure(ToneFigure& out);

// 40 steps of codes and durations; entries never reached keep 0, -1, ..., -39.
void MakeStepFigure(StepFigure& codes, StepFigure& durations);

// One bar of a riff: a motif of triples drawn and then repeated. In 7/8 under an all-triplet feel
// there is no such bar and the figure is empty (its first length is 0): a player of the figure
// takes that as silence.
void GenerateRiffFigure(RiffFigure& out);
// The same for the meter and feel of the given style rather than the current one.
void GenerateRiffFigure(RiffFigure& out, const StyleData& style);

// The bar of a riff in units (32 in 4/4); 0 when the style's meter and feel have none.
int RiffBarUnits();
int RiffBarUnits(const StyleData& style);

// The number of triples before the ending 0.
int RiffFigureTriples(const RiffFigure& figure);

} // namespace zep
