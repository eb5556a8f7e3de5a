#pragma once

#include "style/StyleData.h"

namespace zep {

// The rules of editing one layer of a grid part over its first `steps` steps (1..16), each walk
// bounded by them: a layer tied at every step (from a file, or after the meter changed) is taken
// as if its step 0 struck.

// The step before a step: the last one for step 0.
int PreviousGridStep(int step, int steps);
// The step where the notes held at a step are struck: a tied step walks left to the first untied.
int StrikingGridStep(const GridBlock& layer, int steps, int step);
// Flips a cell, and the tied steps that follow it (on from step 0 after the last) take its value.
void FlipGridCell(GridBlock& layer, int steps, int row, int step);
// How many of the steps are tied.
int CountGridTies(const GridBlock& layer, int steps);
// A tie on step would leave no step of the bar to strike.
bool GridTieRefused(const GridBlock& layer, int steps, int step);

} // namespace zep
