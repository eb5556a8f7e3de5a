#pragma once

#include "compose/shared/PartEventList.h"

#include <array>

namespace zep {

inline constexpr int kLagrangePoints = 4;

// The points a section's melody curve passes through; x in ticks, y a pitch.
struct LagrangePoints {
    std::array<double, kLagrangePoints> xs{};
    std::array<double, kLagrangePoints> ys{};
    int count = 0;
};

// Draws four points with distinct x over the section: a scale tone of the first chord at x = 0, two
// free points and one at the end of 1 to 3 times the section. Returns the count: 4, or 0 for a
// section without chords or ticks to spread them over (the curve then gives rests).
int PrepareLagrangePoints(int part, const PartEventList& chords, LagrangePoints& out);

// The absolute value of the interpolating polynomial at x, truncated; held to 1,000 so that a curve
// shooting off stays a number the range fold can bring back.
int LagrangeValue(const LagrangePoints& points, double x);

} // namespace zep
