/*
 * Compares every grid preset with a table of what it should write, and checks the drawn data
 * behind the presets. Each preset is applied to a freshly reset grid, whose blocks, ties, row
 * assignments and settings are then compared with the table, and whatever the table does not
 * mention must equal the reset grid. Cell counts take in untied steps only, because tied steps are
 * filled with copies when ties are resolved. Further tests pin exact cells for two presets and
 * show that presets applied in turn add up.
 */
#include "style/GridPresets.h"
#include "style/CustomGrid.h"
#include "style/GridPresetData.h"
#include "style/GridServices.h"
#include "style/StyleData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zep {
namespace {

using ::testing::ElementsAre;

constexpr int kMain = kGridModeHarmonyMain;
constexpr int kSub = kGridModeHarmonySub;
constexpr int kDrums = kGridModeDrums;
constexpr int kBass = kGridModeBass;

// Expected content of one block, addressed by part and layer. An empty tie list means that no step
// may be tied, and a row missing from assigns must keep its reset assignment.
struct BlockSpec {
    int part;
    int layer;
    // Number of cells on untied steps, summed over all rows; copies on tied steps are not counted.
    int cells;
    std::vector<int> ties = {};
    // Pairs of row and assigned value.
    std::vector<std::pair<int, int32_t>> assigns = {};
};

struct SettingSpec {
    int part;
    GridSetting setting;
    int32_t value;
};

// Ties a preset id to its apply function, so that the data looked up by id and the grid written by
// the function are checked against the same expectations.
struct PresetSpec {
    GridPresetId id;
    void (*apply)(CustomPatternGrid&);
    std::vector<BlockSpec> blocks;
    std::vector<SettingSpec> settings;
    // Must match the propagate flag in the preset's data. The presets in the table that tie steps
    // all have it set, as their tied steps need filling.
    bool propagate;
};

// Both ends are included, so Range(1, 11) gives eleven steps; a start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> steps;
    for (int s = from; s <= to; ++s)
        steps.push_back(s);
    return steps;
}

// What each preset writes: blocks with their cell counts, ties and row assignments, settings, and
// whether the ties are resolved afterwards.
const std::vector<PresetSpec>& PresetSpecs() {
    using enum GridSetting;
    using Id = GridPresetId;
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new preset needs an entry here, since the first test compares the table's size with
    // kGridPresetCount.
    static const std::vector<PresetSpec> specs = {
        {Id::MysteryCaveMain, ApplyGridPresetMysteryCaveMain, {{kMain, 0, 7}}, {}, false},
        {Id::SeventiesPopsMain, ApplyGridPreset70sPopsMain, {{kMain, 0, 12}}, {}, false},
        {Id::NinetiesPopsDrums, ApplyGridPreset90sPopsDrums, {{kDrums, 0, 19}}, {}, false},
        {Id::SkaDrums, ApplyGridPresetSkaDrums, {{kDrums, 0, 8}}, {}, false},
        {Id::JpopDuoDrums, ApplyGridPresetJpopDuoDrums, {{kDrums, 0, 22}}, {}, false},
        {Id::SilkRoadSub, ApplyGridPresetSilkRoadSub, {{kSub, 0, 12}}, {}, false},
        {Id::ParroGlintMain,
         ApplyGridPresetParroGlintMain,
         {{kMain, 0, 18, {0, 5, 6, 11, 13, 15}, {{0, 2}, {1, 4}}},
          {kMain, 1, 23, {0, 1, 3, 7, 8, 9, 11, 15}}},
         {},
         true},
        {Id::SilkRoadMain,
         ApplyGridPresetSilkRoadMain,
         {{kMain, 0, 12, {1, 2, 3, 9, 10, 13, 14}, {{1, 4}}}},
         {},
         true},
        {Id::NinetiesPopsMain, ApplyGridPreset90sPopsMain, {{kMain, 0, 30, {3, 6, 8}}}, {}, true},
        {Id::AgainstWarSongMain,
         ApplyGridPresetAgainstWarSongMain,
         {{kMain, 0, 15, {1, 3, 5, 7, 9, 11, 14}}},
         {},
         true},
        {Id::ForestMusicMain, ApplyGridPresetForestMusicMain, {{kMain, 0, 5, {1, 3, 5, 7, 9}}}, {}, true},
        {Id::ClabTechno, ApplyGridPresetClabTechno, {{kMain, 0, 16}, {kSub, 0, 12}}, {}, true},
        {Id::EthnicGuitar,
         ApplyGridPresetEthnicGuitar,
         {{kMain, 0, 11, {1, 9, 13, 14}, {{6, 4}, {9, 0}}}, {kDrums, 0, 2}},
         {{kMain, Stroke, 1}, {kMain, Continuous, 1}},
         true},
        {Id::GuitarLaundgeMain,
         ApplyGridPresetGuitarLaundgeMain,
         {{kMain, 0, 16, {5, 6, 7, 11, 13, 15}}},
         {{kMain, Stroke, 1}},
         true},
        {Id::EuroBeat,
         ApplyGridPresetEuroBeat,
         {{kMain, 0, 8, Range(1, 11)}, {kSub, 0, 5}, {kDrums, 0, 17}, {kBass, 0, 8}},
         {{kSub, Continuous, 1}},
         true},
        {Id::Mambo,
         ApplyGridPresetMambo,
         {{kMain, 0, 10}, {kDrums, 0, 20, {}, {{3, 34}, {5, 29}}}},
         {},
         true},
        {Id::Reggae,
         ApplyGridPresetReggae,
         {{kMain, 0, 12}, {kSub, 0, 6}, {kBass, 0, 8}, {kDrums, 0, 14, {}, {{2, 35}, {3, 30}, {4, 31}}}},
         {},
         true},
        {Id::BoleroMain, ApplyGridPresetBoleroMain, {{kMain, 0, 3}}, {}, true},
        {Id::ChinaTownMain, ApplyGridPresetChinaTownMain, {{kMain, 0, 8}}, {}, true},
        {Id::AmericanRockMain,
         ApplyGridPresetAmericanRockMain,
         {{kMain, 0, 14, {0, 1, 3, 7, 15}}, {kMain, 1, 12, {0, 1, 5, 11}}},
         {{kMain, Variant, 2}, {kMain, Continuous, 1}, {kMain, Stroke, 1}},
         true},
        {Id::UnplugedMain,
         ApplyGridPresetUnplugedMain,
         {{kMain, 0, 12, {1, 5, 6, 7, 11, 15}}, {kMain, 1, 12, {0, 1, 3, 4, 5, 7, 13, 14, 15}}},
         {{kMain, Variant, 1}, {kMain, Continuous, 1}, {kMain, Stroke, 1}},
         true},
        {Id::Nostalgic,
         ApplyGridPresetNostalgic,
         {{kMain, 0, 7}, {kBass, 0, 4}},
         {{kMain, Variant, 0}, {kMain, Continuous, 0}, {kMain, Stroke, 0}},
         true},
        {Id::JTechnoPop,
         ApplyGridPresetJTechnoPop,
         {{kMain, 0, 16}, {kSub, 0, 21}, {kDrums, 0, 13}},
         {{kMain, Variant, 0}, {kMain, Continuous, 0}, {kMain, Stroke, 0}},
         true},
        {Id::EvningGirls,
         ApplyGridPresetEvningGirls,
         {{kBass, 0, 7}, {kMain, 0, 4}, {kMain, 1, 4}},
         {},
         true},
        {Id::GermanPolka, ApplyGridPresetGermanPolka, {{kMain, 0, 12}, {kBass, 0, 4}}, {}, true},
        {Id::BonOdoriMain, ApplyGridPresetBonOdoriMain, {{kMain, 0, 8}}, {}, true},
        {Id::CountryMain, ApplyGridPresetCountryMain, {{kMain, 0, 14}}, {}, true},
        {Id::ChaChaChaMain, ApplyGridPresetChaChaChaMain, {{kMain, 0, 6}}, {}, true},
        {Id::Yodel,
         ApplyGridPresetYodel,
         {{kBass, 0, 5, {1, 2, 3, 4, 7, 15}}, {kMain, 0, 12}, {kDrums, 0, 5, {}, {{11, 21}}}},
         {},
         true},
        {Id::ParroGlintSub, ApplyGridPresetParroGlintSub, {{kSub, 0, 9, {1, 11, 15}}}, {}, true},
        {Id::SkaSub, ApplyGridPresetSkaSub, {{kSub, 0, 12}}, {}, true},
        {Id::GlamRockSub, ApplyGridPresetGlamRockSub, {{kSub, 0, 7, {0, 15}}}, {}, true},
        {Id::CountrySub, ApplyGridPresetCountrySub, {{kSub, 0, 29}}, {}, true},
        {Id::LightPopsSub, ApplyGridPresetLightPopsSub, {{kSub, 0, 12}}, {}, true},
        {Id::ParroGlintBass, ApplyGridPresetParroGlintBass, {{kBass, 0, 6, {0, 15}}}, {}, true},
        {Id::CountryBass,
         ApplyGridPresetCountryBass,
         {{kBass, 0, 7, {1, 2, 5, 6, 7, 9, 10, 13, 15}}},
         {},
         true},
        {Id::ChaChaChaBass,
         ApplyGridPresetChaChaChaBass,
         {{kBass, 0, 3, {1, 2, 3, 9, 10, 11, 13, 14, 15}}},
         {},
         true},
        {Id::LightPopsBass, ApplyGridPresetLightPopsBass, {{kBass, 0, 8}}, {}, true},
    };
    return specs;
}

// The style lives on the heap only during the call; the grid is returned by value, so each caller
// owns an independent copy in its reset state.
CustomPatternGrid FreshGrid() {
    auto style = std::make_unique<StyleData>();
    ResetStyleData(*style);
    return style->customGrid;
}

// Returns the array of one setting, indexed by part. It points into the grid passed in and must
// not outlive it. A setting other than Variant or Continuous yields the stroke array, so a new
// enumerator would need its own branch.
const int32_t* SettingOf(const CustomPatternGrid& grid, GridSetting setting) {
    return setting == GridSetting::Variant      ? grid.variant
           : setting == GridSetting::Continuous ? grid.continuous
                                                : grid.stroke;
}

TEST(GridPresetsTest, EveryPresetWritesWhatItsStyleAsksFor) {
    // These are assertions rather than expectations because the loop below makes sense only if
    // both tables cover the same number of presets.
    ASSERT_EQ(GridPresetTable().size(), static_cast<size_t>(kGridPresetCount));
    ASSERT_EQ(PresetSpecs().size(), static_cast<size_t>(kGridPresetCount));
    int propagating = 0;
    for (const PresetSpec& spec : PresetSpecs()) {
        const GridPresetData& data = GridPresetDataFor(spec.id);
        // Adds the preset's name to each failure message in this round of the loop.
        SCOPED_TRACE(std::string(data.name));
        EXPECT_EQ(data.propagate, spec.propagate);
        propagating += spec.propagate;
        CustomPatternGrid fresh = FreshGrid();
        // Starting from a copy of the reset grid lets the untouched blocks be compared byte for
        // byte afterwards.
        CustomPatternGrid grid = fresh;
        spec.apply(grid);

        // Indexes of the blocks the preset may change; the others are checked against the reset
        // grid further down.
        std::set<int> written;
        for (const BlockSpec& block : spec.blocks) {
            int index = GridBlockIndex(block.part, block.layer);
            written.insert(index);
            const GridBlock& got = grid.blocks[index];
            std::vector<int> ties;
            // Ties are gathered in ascending step order, so the lists in the table must be
            // ascending too.
            for (int step = 0; step < kGridSteps; ++step)
                if (got.tie[step] == 1)
                    ties.push_back(step);
            EXPECT_EQ(ties, block.ties) << "block " << index;
            // The preset's own cells stand on untied steps; tied steps hold copies.
            int cells = 0;
            for (int row = 0; row < kGridRows; ++row)
                for (int step = 0; step < kGridSteps; ++step)
                    cells += got.tie[step] != 1 && GridCell(got, row, step) == 1;
            EXPECT_EQ(cells, block.cells) << "block " << index;
            // Turned into a map for lookup by row. The count test below comes first, because
            // operator[] would insert a zero for a missing row.
            std::map<int, int32_t> assigns(block.assigns.begin(), block.assigns.end());
            for (int row = 0; row < kGridRows; ++row) {
                int32_t expected = assigns.count(row) ? assigns[row] : fresh.blocks[index].rowAssign[row];
                EXPECT_EQ(got.rowAssign[row], expected) << "block " << index << " row " << row;
            }
        }
        // Catches a preset that writes into a block its table entry does not name, whether it
        // changes cells, ties or assignments.
        for (int index = 0; index < 16; ++index) {
            if (!written.count(index)) {
                EXPECT_EQ(std::memcmp(&grid.blocks[index], &fresh.blocks[index], sizeof(GridBlock)), 0)
                    << "block " << index;
            }
        }

        for (int part = 0; part < kGridParts; ++part) {
            for (GridSetting setting : {GridSetting::Variant, GridSetting::Continuous, GridSetting::Stroke}) {
                // A setting that the table does not list must be 0. An entry with value 0, as for
                // Nostalgic, therefore expects the same as no entry.
                int32_t expected = 0;
                for (const SettingSpec& s : spec.settings)
                    if (s.part == part && s.setting == setting)
                        expected = s.value;
                EXPECT_EQ(SettingOf(grid, setting)[part], expected) << "part " << part;
            }
        }
    }
    // Six of the 38 table entries do not propagate, which leaves 32. The number has to change when
    // a propagating preset is added or a flag is switched.
    EXPECT_EQ(propagating, 32);
}

// The drawn cells stay readable and never lie where a tie would overwrite them.
TEST(GridPresetsTest, PresetDataIsWellFormed) {
    for (const GridPresetData& preset : GridPresetTable()) {
        SCOPED_TRACE(std::string(preset.name));
        std::set<std::pair<int, int>> blocks;
        for (const PresetBlock& block : preset.blocks) {
            // insert reports false for a pair that is already present, so a preset may describe
            // each part and layer only once.
            EXPECT_TRUE(blocks.insert({block.part, block.layer}).second);
            // Ties are drawn as one character per step, 't' for tied and '.' for untied; an empty
            // string stands for a block without ties.
            EXPECT_TRUE(block.ties.empty() || block.ties.size() == kGridSteps);
            EXPECT_EQ(block.ties.find_first_not_of(".t"), std::string_view::npos);
            std::set<int> rows;
            for (const PresetRow& row : block.rows) {
                EXPECT_TRUE(row.row >= 0 && row.row < kGridRows);
                EXPECT_TRUE(rows.insert(row.row).second) << "row " << row.row;
                // Stops the test on a wrong length, because the loop below indexes the row's
                // characters by step.
                ASSERT_EQ(row.steps.size(), static_cast<size_t>(kGridSteps)) << "row " << row.row;
                EXPECT_EQ(row.steps.find_first_not_of(".x"), std::string_view::npos);
                // Runs over the length of the tie string, so a block without ties skips the check.
                // A cell drawn on a tied step would be lost when the step before it is copied
                // over.
                for (size_t step = 0; step < block.ties.size(); ++step)
                    EXPECT_FALSE(block.ties[step] == 't' && row.steps[step] == 'x') << "row " << row.row;
            }
        }
    }
}

// Rows 2, 4, 6 and 8 start together on step 0 and the ties on steps 1 to 11 carry them on. Steps
// 12 to 15 then hold one cell each, in rows 5, 6, 7 and 8. That makes 4 + 4 = 8 drawn cells, the
// count given in the table.
TEST(GridPresetsTest, EuroBeatHoldsItsChordThroughTheTiedSteps) {
    CustomPatternGrid grid = FreshGrid();
    ApplyGridPresetEuroBeat(grid);
    const GridBlock& main = grid.blocks[GridBlockIndex(kMain, 0)];
    // Holds only rows with at least one cell, so the comparison at the end also fails if an
    // unexpected row sounds. Tied steps are included here on purpose, to see the copies.
    std::map<int, std::vector<int>> rows;
    for (int row = 0; row < kGridRows; ++row)
        for (int step = 0; step < kGridSteps; ++step)
            if (GridCell(main, row, step) == 1)
                rows[row].push_back(step);
    std::vector<int> chord = Range(0, 11);
    // Row 8 sounds again on the last step, after the held chord has ended.
    std::vector<int> withEnd = chord;
    withEnd.push_back(15);
    // Row 6 sounds again on step 13 in the same way.
    std::vector<int> withThirteen = chord;
    withThirteen.push_back(13);
    EXPECT_EQ(rows, (std::map<int, std::vector<int>>{
                        {2, chord}, {4, chord}, {5, {12}}, {6, withThirteen}, {7, {14}}, {8, withEnd}}));
}

// Pins the drawn cells row by row, where the table gives only totals: layer 0 has 2 + 3 + 6 + 4 +
// 3 = 18 and layer 1 has 3 + 8 + 8 + 4 = 23.
TEST(GridPresetsTest, ParroGlintMainDrawsItsGivenCells) {
    CustomPatternGrid grid = FreshGrid();
    ApplyGridPresetParroGlintMain(grid);
    // Lists the steps the preset itself drew in one row of the main part. Tied steps are left out,
    // since their cells are copies of the step before.
    auto steps = [&](int layer, int row) {
        std::vector<int> on;
        const GridBlock& block = grid.blocks[GridBlockIndex(kMain, layer)];
        for (int step = 0; step < kGridSteps; ++step)
            if (block.tie[step] != 1 && GridCell(block, row, step) == 1)
                on.push_back(step);
        return on;
    };
    EXPECT_THAT(steps(0, 0), ElementsAre(4, 10));
    EXPECT_THAT(steps(0, 1), ElementsAre(4, 10, 12));
    EXPECT_THAT(steps(0, 2), ElementsAre(2, 4, 8, 10, 12, 14));
    EXPECT_THAT(steps(0, 4), ElementsAre(2, 8, 12, 14));
    EXPECT_THAT(steps(0, 6), ElementsAre(2, 8, 14));
    EXPECT_THAT(steps(1, 2), ElementsAre(2, 4, 5));
    EXPECT_THAT(steps(1, 4), ElementsAre(2, 4, 5, 6, 10, 12, 13, 14));
    EXPECT_THAT(steps(1, 6), ElementsAre(2, 4, 5, 6, 10, 12, 13, 14));
    EXPECT_THAT(steps(1, 9), ElementsAre(6, 10, 12, 14));
}

// A preset only sets: cells already in the grid stay, and presets of one style add up.
TEST(GridPresetsTest, PresetsAddToTheGrid) {
    CustomPatternGrid grid = FreshGrid();
    // The cell and the assignment are planted in the block that ParroGlintSub writes next. Step 0
    // is not among that preset's ties, so resolving them does not overwrite the cell, and the
    // preset assigns no rows.
    GridCell(grid.blocks[GridBlockIndex(kSub, 0)], 13, 0) = 1;
    grid.blocks[GridBlockIndex(kSub, 0)].rowAssign[4] = 2;
    ApplyGridPreset90sPopsMain(grid);
    ApplyGridPresetParroGlintSub(grid);
    ApplyGridPresetParroGlintBass(grid);
    ApplyGridPreset90sPopsDrums(grid);
    EXPECT_EQ(GridCell(grid.blocks[GridBlockIndex(kSub, 0)], 13, 0), 1);
    EXPECT_EQ(grid.blocks[GridBlockIndex(kSub, 0)].rowAssign[4], 2);
    // These three presets write to different blocks, so each block must be byte for byte what the
    // preset gives alone. The sub part is left out because its block also holds the planted
    // values.
    for (auto [apply, part] :
         std::vector<std::pair<void (*)(CustomPatternGrid&), int>>{{ApplyGridPreset90sPopsMain, kMain},
                                                                   {ApplyGridPresetParroGlintBass, kBass},
                                                                   {ApplyGridPreset90sPopsDrums, kDrums}}) {
        CustomPatternGrid alone = FreshGrid();
        apply(alone);
        int index = GridBlockIndex(part, 0);
        EXPECT_EQ(std::memcmp(&alone.blocks[index], &grid.blocks[index], sizeof(GridBlock)), 0) << part;
    }
}

} // namespace
} // namespace zep
