/*
 * Writes a built-in preset into a style's grid: each named function passes its id to
 * ApplyGridPreset, which looks up the data and applies the settings, then the blocks, then the tie
 * pass if the preset asks for it. The result is laid over what the grid already holds, since
 * nothing here clears it first. The id doubles as the index into GridPresetTable, so a new preset
 * needs its enumerator and its table entry at the same position.
 */
#include "style/GridPresets.h"

#include "style/CustomGrid.h"

namespace zep {

namespace {

// Gives the start of a per-part array, so the caller must index it with the part number.
int32_t* SettingField(CustomPatternGrid& grid, GridSetting setting) {
    switch (setting) {
    case GridSetting::Variant:
        return grid.variant;
    case GridSetting::Continuous:
        return grid.continuous;
    case GridSetting::Stroke:
        return grid.stroke;
    }
    // Reached only by a value outside the three enumerators, which then falls back to variant.
    return grid.variant;
}

} // namespace

void ApplyGridPreset(CustomPatternGrid& grid, GridPresetId id) {
    const GridPresetData& preset = GridPresetDataFor(id);
    // A preset without settings leaves these fields as they were, whereas Nostalgic lists zeros to
    // reset all three for the main part.
    for (const PresetSetting& setting : preset.settings)
        SettingField(grid, setting.setting)[setting.part] = setting.value;
    for (const PresetBlock& data : preset.blocks) {
        GridBlock& block = grid.blocks[GridBlockIndex(data.part, data.layer)];
        // Only 'x' writes, so a dot keeps a cell that was already on: "x..x" on row 2 sets steps 0
        // and 3 and leaves 1 and 2 alone. The ties below follow the same rule.
        for (const PresetRow& row : data.rows)
            for (size_t step = 0; step < row.steps.size() && step < kGridSteps; ++step)
                if (row.steps[step] == 'x')
                    GridCell(block, row.row, static_cast<int>(step)) = 1;
        for (size_t step = 0; step < data.ties.size() && step < kGridSteps; ++step)
            if (data.ties[step] == 't')
                block.tie[step] = 1;
        // Rows not listed keep their assignment; EthnicGuitar changes just rows 6 and 9 of its
        // main block, to 4 and 0.
        for (const PresetAssign& assign : data.assigns)
            block.rowAssign[assign.row] = assign.value;
    }
    // Runs last because it takes the whole grid and needs the ties of every block in place.
    // ParroGlintSub, for one, has a dot in its rows at step 1 although that step is tied to the
    // chord on step 0.
    if (preset.propagate)
        PropagateAllGridTies(grid);
}

void ApplyGridPresetMysteryCaveMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::MysteryCaveMain);
}

// The enumerator spells out the decade because an identifier cannot start with a digit.
void ApplyGridPreset70sPopsMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::SeventiesPopsMain);
}

void ApplyGridPreset90sPopsDrums(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::NinetiesPopsDrums);
}

void ApplyGridPresetSkaDrums(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::SkaDrums);
}

void ApplyGridPresetJpopDuoDrums(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::JpopDuoDrums);
}

void ApplyGridPresetSilkRoadSub(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::SilkRoadSub);
}

// Fills layers 0 and 1 of the main part, each with its own ties. In layer 0 steps 0 and 15 are
// both tied, so over 16 steps StrikingGridStep takes step 0 back to step 14.
void ApplyGridPresetParroGlintMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ParroGlintMain);
}

void ApplyGridPresetSilkRoadMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::SilkRoadMain);
}

void ApplyGridPreset90sPopsMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::NinetiesPopsMain);
}

void ApplyGridPresetAgainstWarSongMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::AgainstWarSongMain);
}

void ApplyGridPresetForestMusicMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ForestMusicMain);
}

void ApplyGridPresetClabTechno(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ClabTechno);
}

void ApplyGridPresetEthnicGuitar(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::EthnicGuitar);
}

void ApplyGridPresetGuitarLaundgeMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::GuitarLaundgeMain);
}

void ApplyGridPresetEuroBeat(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::EuroBeat);
}

void ApplyGridPresetMambo(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::Mambo);
}

void ApplyGridPresetReggae(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::Reggae);
}

void ApplyGridPresetBoleroMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::BoleroMain);
}

void ApplyGridPresetChinaTownMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ChinaTownMain);
}

void ApplyGridPresetAmericanRockMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::AmericanRockMain);
}

void ApplyGridPresetUnplugedMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::UnplugedMain);
}

void ApplyGridPresetNostalgic(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::Nostalgic);
}

void ApplyGridPresetJTechnoPop(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::JTechnoPop);
}

void ApplyGridPresetEvningGirls(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::EvningGirls);
}

void ApplyGridPresetGermanPolka(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::GermanPolka);
}

void ApplyGridPresetBonOdoriMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::BonOdoriMain);
}

void ApplyGridPresetCountryMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::CountryMain);
}

void ApplyGridPresetChaChaChaMain(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ChaChaChaMain);
}

void ApplyGridPresetYodel(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::Yodel);
}

void ApplyGridPresetParroGlintSub(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ParroGlintSub);
}

void ApplyGridPresetSkaSub(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::SkaSub);
}

void ApplyGridPresetGlamRockSub(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::GlamRockSub);
}

void ApplyGridPresetCountrySub(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::CountrySub);
}

void ApplyGridPresetLightPopsSub(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::LightPopsSub);
}

void ApplyGridPresetParroGlintBass(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ParroGlintBass);
}

void ApplyGridPresetCountryBass(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::CountryBass);
}

void ApplyGridPresetChaChaChaBass(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::ChaChaChaBass);
}

// Its data holds no ties, but propagate is set, so ties the grid already had still go through
// PropagateAllGridTies.
void ApplyGridPresetLightPopsBass(CustomPatternGrid& grid) {
    ApplyGridPreset(grid, GridPresetId::LightPopsBass);
}

} // namespace zep
