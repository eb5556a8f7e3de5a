#pragma once

#include <array>
#include <cstdint>

namespace zep {

struct StyleData;

inline constexpr int kToneFigureSteps = 64;
inline constexpr int kStepFigureSteps = 40;
inline constexpr int kRiffTriples = 32;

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
