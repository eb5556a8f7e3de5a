/*
 * Offers the built-in grid presets in two forms: one call that takes a preset id, and separate
 * functions for single presets. Either way the caller owns the grid and passes it by reference,
 * and the function changes it in place and returns nothing. Because presets add to what is there,
 * the order of calls matters: a second preset lands on top of the first.
 */
#pragma once

#include "style/GridPresetData.h"
#include "style/StyleData.h"

namespace zep {

// The built-in grid presets that style definitions apply to their grid. Each only sets cells, ties,
// row assignments and part settings, never clearing what the grid held, and most then resolve the
// ties of the whole grid.

void ApplyGridPreset(CustomPatternGrid& grid, GridPresetId id);

// Called after another preset, one of these leaves the earlier cells standing wherever it sets
// none of its own, so a caller that wants one pattern alone must start from an empty grid. Cells
// or ties added after the call need a tie pass of their own, since the one made here could not
// take them in.
void ApplyGridPresetMysteryCaveMain(CustomPatternGrid& grid);
void ApplyGridPreset70sPopsMain(CustomPatternGrid& grid);
void ApplyGridPreset90sPopsDrums(CustomPatternGrid& grid);
void ApplyGridPresetSkaDrums(CustomPatternGrid& grid);
void ApplyGridPresetJpopDuoDrums(CustomPatternGrid& grid);
void ApplyGridPresetSilkRoadSub(CustomPatternGrid& grid);
void ApplyGridPresetParroGlintMain(CustomPatternGrid& grid);
void ApplyGridPresetSilkRoadMain(CustomPatternGrid& grid);
void ApplyGridPreset90sPopsMain(CustomPatternGrid& grid);
void ApplyGridPresetAgainstWarSongMain(CustomPatternGrid& grid);
void ApplyGridPresetForestMusicMain(CustomPatternGrid& grid);
void ApplyGridPresetClabTechno(CustomPatternGrid& grid);
void ApplyGridPresetEthnicGuitar(CustomPatternGrid& grid);
void ApplyGridPresetGuitarLaundgeMain(CustomPatternGrid& grid);
void ApplyGridPresetEuroBeat(CustomPatternGrid& grid);
void ApplyGridPresetMambo(CustomPatternGrid& grid);
void ApplyGridPresetReggae(CustomPatternGrid& grid);
void ApplyGridPresetBoleroMain(CustomPatternGrid& grid);
void ApplyGridPresetChinaTownMain(CustomPatternGrid& grid);
void ApplyGridPresetAmericanRockMain(CustomPatternGrid& grid);
void ApplyGridPresetUnplugedMain(CustomPatternGrid& grid);
void ApplyGridPresetNostalgic(CustomPatternGrid& grid);
void ApplyGridPresetJTechnoPop(CustomPatternGrid& grid);
void ApplyGridPresetEvningGirls(CustomPatternGrid& grid);
void ApplyGridPresetGermanPolka(CustomPatternGrid& grid);
void ApplyGridPresetBonOdoriMain(CustomPatternGrid& grid);
void ApplyGridPresetCountryMain(CustomPatternGrid& grid);
void ApplyGridPresetChaChaChaMain(CustomPatternGrid& grid);
void ApplyGridPresetYodel(CustomPatternGrid& grid);
void ApplyGridPresetParroGlintSub(CustomPatternGrid& grid);
void ApplyGridPresetSkaSub(CustomPatternGrid& grid);
void ApplyGridPresetGlamRockSub(CustomPatternGrid& grid);
void ApplyGridPresetCountrySub(CustomPatternGrid& grid);
void ApplyGridPresetLightPopsSub(CustomPatternGrid& grid);
void ApplyGridPresetParroGlintBass(CustomPatternGrid& grid);
void ApplyGridPresetCountryBass(CustomPatternGrid& grid);
void ApplyGridPresetChaChaChaBass(CustomPatternGrid& grid);
void ApplyGridPresetLightPopsBass(CustomPatternGrid& grid);

} // namespace zep
