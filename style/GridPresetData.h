#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zep {

// The built-in grid presets as data: which cells, ties, row assignments and part settings each one
// writes into a style's grid, and whether it resolves the ties afterwards.

enum class GridPresetId : int {
    MysteryCaveMain,
    SeventiesPopsMain,
    NinetiesPopsDrums,
    SkaDrums,
    JpopDuoDrums,
    SilkRoadSub,
    ParroGlintMain,
    SilkRoadMain,
    NinetiesPopsMain,
    AgainstWarSongMain,
    ForestMusicMain,
    ClabTechno,
    EthnicGuitar,
    GuitarLaundgeMain,
    EuroBeat,
    Mambo,
    Reggae,
    BoleroMain,
    ChinaTownMain,
    AmericanRockMain,
    UnplugedMain,
    Nostalgic,
    JTechnoPop,
    EvningGirls,
    GermanPolka,
    BonOdoriMain,
    CountryMain,
    ChaChaChaMain,
    Yodel,
    ParroGlintSub,
    SkaSub,
    GlamRockSub,
    CountrySub,
    LightPopsSub,
    ParroGlintBass,
    CountryBass,
    ChaChaChaBass,
    LightPopsBass,
};
inline constexpr int kGridPresetCount = 38;

enum class GridSetting { Variant, Continuous, Stroke };

// One row of a block: 16 steps, 'x' where the row sounds.
struct PresetRow {
    int row;
    std::string_view steps;
};

struct PresetAssign {
    int row;
    int32_t value;
};

struct PresetBlock {
    int part;
    int layer;
    std::vector<PresetRow> rows;
    // 16 steps, 't' where the step is tied to the one before; empty for none.
    std::string_view ties = {};
    std::vector<PresetAssign> assigns = {};
};

struct PresetSetting {
    int part;
    GridSetting setting;
    int32_t value;
};

struct GridPresetData {
    std::string_view name;
    std::vector<PresetSetting> settings;
    std::vector<PresetBlock> blocks;
    bool propagate;
};

// Every preset, in the order of GridPresetId.
std::span<const GridPresetData> GridPresetTable();
const GridPresetData& GridPresetDataFor(GridPresetId id);

} // namespace zep
