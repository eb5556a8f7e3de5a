#pragma once

namespace zep {

struct StyleData;

// Random grids of the random styles: each adds cells and ties to layer 0 of one part of a
// style's grid (never clearing what a preset put there) and then resolves the ties.
void RandomizeMainHarmonyGrid(StyleData& style);
void RandomizeSubHarmonyGrid(StyleData& style);
void RandomizeBassGrid(StyleData& style);
void RandomizeDrumGrid(StyleData& style);

} // namespace zep
