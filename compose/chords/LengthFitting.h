#pragma once

namespace zep {

// The bar counts a tune may have, tested on its composed bars plus the two closing bars of the bar
// list, both ends included.
struct TuneLengthWindow {
    int low = 5;
    int high = 5;

    bool Contains(int composedBars) const { return composedBars + 2 >= low && composedBars + 2 <= high; }
};

// Two bars either side of the style's bars (held to what a style may ask for), and never below 5.
TuneLengthWindow LengthWindowForStyle();

// One step of bringing the progression's length to the style's bars, in 4/4 and in 3/4. The counter
// counts the steps of the current pass. 1 when the fitting should stop.
int FitLengthStepQuadruple(int& counter);
int FitLengthStepTriple(int& counter);

// Each changes the length of the first chord of the sections that passes its test, if any.
void ShortenOneChord(int counter);
void LengthenOneChord(int counter);
void ShortenOneChordTriple();
void LengthenOneChordTriple();

} // namespace zep
