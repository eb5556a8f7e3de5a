#pragma once

#include <algorithm>
#include <cstdint>

namespace zep {

// The bar counts a tune may have, tested on its composed bars plus the two closing bars of the bar
// list, both ends included.
struct TuneLengthWindow {
    int low = 5;
    int high = 5;

    bool Contains(int composedBars) const { return composedBars + 2 >= low && composedBars + 2 <= high; }
    // Bars short of the window or beyond it; 0 inside it.
    int Distance(int composedBars) const {
        return std::max({0, low - (composedBars + 2), composedBars + 2 - high});
    }
};

// Two bars either side of the style's bars (held to what a style may ask for), and never below 5.
TuneLengthWindow LengthWindowForStyle();

// One step of bringing the progression's length to the style's bars, in 4/4 and in 3/4. The counter
// counts the steps of the current pass. 1 when the fitting should stop.
int FitLengthStepQuadruple(int& counter);
int FitLengthStepTriple(int& counter);

// The highest section number of the order. Above the section count when the 3/4 fitting gave up
// sections that the order still plays: they have no melody.
int32_t HighestSectionPlayed();

// Each changes the length of the first chord of the sections that passes its test, if any.
void ShortenOneChord(int counter);
void LengthenOneChord(int counter);
void ShortenOneChordTriple();
void LengthenOneChordTriple();

} // namespace zep
