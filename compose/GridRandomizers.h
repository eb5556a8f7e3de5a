#pragma once

namespace zep {

// Random grids of the random styles: each adds cells and ties to layer 0 of one part of the
// current style's grid (never clearing what a preset put there) and then resolves the ties.
void RandomizeMainHarmonyGrid();
void RandomizeSubHarmonyGrid();
void RandomizeBassGrid();
void RandomizeDrumGrid();

} // namespace zep
