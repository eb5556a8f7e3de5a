/*
 * Checks how one part of the custom grid, with both layers and its three settings, is written to a
 * pattern file and read back into the same or another part, and how the edit rules treat tied
 * steps. The fixture gives the bass part values that differ from the defaults, then tests save it,
 * alter the raw bytes and load the result. Failures are seen in two ways: the return value and the
 * codes of the message boxes collected by the test platform. CurrentStyle is shared by the steps
 * of a test, so copies of the grid are taken before a load to show what changed.
 */
#include "style/PatternFile.h"
#include "style/CustomGrid.h"
#include "style/GridEditRules.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace zep {
namespace {

// The stream buffer is read directly, so no byte is skipped as white space. A file that cannot be
// opened gives an empty vector.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Joins four bytes with the lowest first. The top byte is made unsigned before the shift so that a
// set high bit, as in -1, does not overflow a signed int.
int32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

class PatternFileTest : public ::testing::Test {
protected:
    // The marked cells, row and tie sit at different places so that a swapped row and step or a
    // mixed-up layer shows. The stroke of Harmony(Main) is 1 and that of the bass 0, so loading
    // the bass file there must visibly clear it.
    PatternFileTest() {
        ResetStyleData(CurrentStyle);
        CustomPatternGrid& grid = CurrentStyle.customGrid;
        GridBlock& bassFirst = grid.blocks[GridBlockIndex(kGridModeBass, 0)];
        GridCell(bassFirst, 3, 5) = 1;
        bassFirst.rowAssign[2] = 9;
        bassFirst.tie[6] = 1;
        GridCell(grid.blocks[GridBlockIndex(kGridModeBass, 1)], 13, 15) = 1;
        grid.variant[kGridModeBass] = 2;
        grid.continuous[kGridModeBass] = 1;
        grid.stroke[kGridModeBass] = 0;
        grid.stroke[kGridModeHarmonyMain] = 1;
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            codes.push_back(box.code);
        return codes;
    }
    test::ComposeStateGuard state;
    test::TestPlatform platform;
    // Must stay below platform: members are initialized in order of declaration, and this one
    // reads platform.folder.
    std::filesystem::path file = platform.folder / "bass.pat";
};

TEST_F(PatternFileTest, APartSavedAsTheFileLoadsIntoAnyPart) {
    ASSERT_TRUE(SavePatternFile(file.string(), CurrentStyle.customGrid, kGridModeBass));
    const std::vector<uint8_t> bytes = Bytes(file);
    // A layer takes 1016 bytes: 14 * 16 cells, 14 row assignments and 16 ties of four bytes each,
    // or 896 + 56 + 64. Two layers and three setting words give 2 * 1016 + 12 = 2044.
    ASSERT_EQ(bytes.size(), 2044u);
    EXPECT_EQ(Word(bytes, 4 * (16 * 3 + 5)), 1);          // cell row 3, step 5
    EXPECT_EQ(Word(bytes, 896 + 4 * 2), 9);               // row assignment of row 2
    EXPECT_EQ(Word(bytes, 952 + 4 * 6), 1);               // tie of step 6
    EXPECT_EQ(Word(bytes, 1016 + 4 * (16 * 13 + 15)), 1); // second layer, row 13, step 15
    EXPECT_EQ(Word(bytes, 2032), 2);                      // variant
    EXPECT_EQ(Word(bytes, 2036), 1);                      // continue
    EXPECT_EQ(Word(bytes, 2040), 0);                      // stroke

    // A full copy, since the load below writes into the same grid.
    const CustomPatternGrid before = CurrentStyle.customGrid;
    ASSERT_TRUE(LoadPatternFile(file.string(), CurrentStyle.customGrid, kGridModeHarmonyMain));
    const CustomPatternGrid& grid = CurrentStyle.customGrid;
    for (int layer = 0; layer < kGridLayers; ++layer)
        EXPECT_EQ(std::memcmp(&grid.blocks[GridBlockIndex(0, layer)],
                              &before.blocks[GridBlockIndex(kGridModeBass, layer)], sizeof(GridBlock)),
                  0);
    EXPECT_EQ(grid.variant[0], 2);
    EXPECT_EQ(grid.continuous[0], 1);
    EXPECT_EQ(grid.stroke[0], 0);
    // The other three parts must not be touched by a load into Harmony(Main).
    for (int part : {kGridModeHarmonySub, kGridModeDrums, kGridModeBass})
        EXPECT_EQ(std::memcmp(&grid.blocks[GridBlockIndex(part, 0)], &before.blocks[GridBlockIndex(part, 0)],
                              sizeof(GridBlock)),
                  0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(PatternFileTest, AShortFileFillsWhatItHoldsAndBadValuesChangeNothing) {
    ASSERT_TRUE(SavePatternFile(file.string(), CurrentStyle.customGrid, kGridModeBass));
    const std::vector<uint8_t> whole = Bytes(file);
    // The cut file ends before the stroke word, so this 1 has to survive the load.
    CurrentStyle.customGrid.stroke[kGridModeDrums] = 1;
    const CustomPatternGrid before = CurrentStyle.customGrid;

    // The first layer alone replaces only the first layer.
    Write(file, std::vector<uint8_t>(whole.begin(), whole.begin() + 1016));
    ASSERT_TRUE(LoadPatternFile(file.string(), CurrentStyle.customGrid, kGridModeDrums));
    const CustomPatternGrid& grid = CurrentStyle.customGrid;
    EXPECT_EQ(std::memcmp(&grid.blocks[GridBlockIndex(kGridModeDrums, 0)],
                          &before.blocks[GridBlockIndex(kGridModeBass, 0)], sizeof(GridBlock)),
              0);
    EXPECT_EQ(std::memcmp(&grid.blocks[GridBlockIndex(kGridModeDrums, 1)],
                          &before.blocks[GridBlockIndex(kGridModeDrums, 1)], sizeof(GridBlock)),
              0);
    EXPECT_EQ(grid.stroke[kGridModeDrums], 1);

    // Taken after the successful load, so that a rejected file which had been partly applied would
    // show as a difference.
    const CustomPatternGrid loaded = CurrentStyle.customGrid;
    // Each entry puts one value outside its range into an otherwise good file. The offset 1016 +
    // 40 is row 0, step 10 of the second layer.
    struct Bad {
        const char* what;
        size_t offset;
        int32_t value;
    } bad[] = {
        {"cell", 0, 2},       {"tie", 952, -1},      {"second layer cell", 1016 + 40, 7},
        {"variant", 2032, 3}, {"continue", 2036, 2}, {"stroke", 2040, -1},
    };
    for (const Bad& b : bad) {
        // Starting again from the whole file keeps the bad values apart. The word is written
        // lowest byte first, so -1 becomes four bytes of 0xFF.
        std::vector<uint8_t> bytes = whole;
        for (size_t k = 0; k < 4; ++k)
            bytes[b.offset + k] = static_cast<uint8_t>(static_cast<uint32_t>(b.value) >> (8 * k));
        Write(file, bytes);
        EXPECT_FALSE(LoadPatternFile(file.string(), CurrentStyle.customGrid, kGridModeDrums)) << b.what;
        EXPECT_EQ(std::memcmp(&loaded, &CurrentStyle.customGrid, sizeof loaded), 0) << b.what;
    }
    // A drum file's row assignments are no fault, and a missing file is message 0 too.
    std::vector<uint8_t> drums = whole;
    // The word held the default row 5, whose upper three bytes are zero, so changing the low byte
    // alone makes it 46.
    drums[896] = 46;
    Write(file, drums);
    EXPECT_TRUE(LoadPatternFile(file.string(), CurrentStyle.customGrid, kGridModeHarmonyMain));
    EXPECT_EQ(CurrentStyle.customGrid.blocks[0].rowAssign[0], 46);
    EXPECT_FALSE(LoadPatternFile((platform.folder / "none.pat").string(), CurrentStyle.customGrid, 0));
    // Six bad files and the missing one give seven boxes; the loads that succeeded add none.
    EXPECT_EQ(Codes(), std::vector<int>(std::size(bad) + 1, 0));

    // A file cut inside a word replaces the low bytes it holds.
    PatternFile pattern = PatternFileOf(CurrentStyle.customGrid, kGridModeBass);
    // Cleared first, so that a 1 in this cell can only come from the file's last byte, the low
    // byte of the second layer's first word.
    pattern.second.cells[0] = 0;
    const std::vector<uint8_t> cut = {whole.begin(), whole.begin() + 1017};
    std::vector<uint8_t> withOne = cut;
    withOne[1016] = 1;
    ASSERT_TRUE(ReadPatternImage(withOne, pattern));
    EXPECT_EQ(pattern.second.cells[0], 1);
    // A file that cannot be written says so with 69.
    EXPECT_FALSE(SavePatternFile((platform.folder / "no" / "such.pat").string(), CurrentStyle.customGrid, 0));
    EXPECT_EQ(Codes().back(), 69);
}

TEST_F(PatternFileTest, AFileWrittenElsewhereComesBackByteForByte) {
    // Written by Python's struct module: Harmony(Main) cells at (row 0, step 0), (2, 4), (4, 8) and
    // (6, 12), the default rows 5..18, a tie on step 1; layer 2 cell (3, 2); variant 1, both flags 1.
    const std::filesystem::path source = std::filesystem::path(ZEP_TEST_DATA_DIR) / "harmony.pat";
    // The file is loaded into Harmony(Sub) and saved from there, which also shows that the part
    // number leaves no trace in the bytes.
    ASSERT_TRUE(LoadPatternFile(source.string(), CurrentStyle.customGrid, kGridModeHarmonySub));
    const GridBlock& first = CurrentStyle.customGrid.blocks[GridBlockIndex(kGridModeHarmonySub, 0)];
    EXPECT_EQ(GridCell(first, 4, 8), 1);
    EXPECT_EQ(first.rowAssign[13], 18);
    EXPECT_EQ(first.tie[1], 1);
    EXPECT_EQ(GridCell(CurrentStyle.customGrid.blocks[GridBlockIndex(kGridModeHarmonySub, 1)], 3, 2), 1);
    EXPECT_EQ(CurrentStyle.customGrid.variant[kGridModeHarmonySub], 1);
    ASSERT_TRUE(SavePatternFile(file.string(), CurrentStyle.customGrid, kGridModeHarmonySub));
    EXPECT_EQ(Bytes(file), Bytes(source));
}

// With no step struck anywhere, a walk back along the ties has nothing to end it but the start of
// the grid, so step 0 counts as the striking one.
TEST(GridEditRulesTest, WalksStopWithinTheStepsEvenWhenEveryStepIsTied) {
    GridBlock layer{};
    std::fill(std::begin(layer.tie), std::end(layer.tie), 1);
    for (int steps : {16, 12, 9}) {
        EXPECT_EQ(StrikingGridStep(layer, steps, steps - 1), 0) << steps;
        // Flipping step 0 sets the whole run tied to it, here every step in use.
        FlipGridCell(layer, steps, 4, 0);
        for (int s = 0; s < steps; ++s)
            EXPECT_EQ(GridCell(layer, 4, s), 1) << steps << " " << s;
        // The first step beyond the count must stay clear. With 16 steps there is no such cell, so
        // step 0 is read instead and 1 is expected.
        EXPECT_EQ(GridCell(layer, 4, steps == 16 ? 0 : steps), steps == 16 ? 1 : 0);
        std::fill(std::begin(layer.cells), std::end(layer.cells), 0);
        // Untying is always allowed, tying the last striking step never.
        EXPECT_FALSE(GridTieRefused(layer, steps, 3));
    }
    // Steps 2, 3 and 4 form one run struck at step 2, while step 5 strikes for itself. Flipping
    // step 2 therefore sets cells 2 to 4 and leaves 1 and 5 at 0.
    GridBlock run{};
    run.tie[3] = run.tie[4] = 1;
    EXPECT_EQ(StrikingGridStep(run, 16, 4), 2);
    EXPECT_EQ(StrikingGridStep(run, 16, 5), 5);
    FlipGridCell(run, 16, 0, 2);
    EXPECT_EQ((std::vector{GridCell(run, 0, 1), GridCell(run, 0, 2), GridCell(run, 0, 3), GridCell(run, 0, 4),
                           GridCell(run, 0, 5)}),
              (std::vector<int32_t>{0, 1, 1, 1, 0}));
    std::fill(std::begin(run.tie), std::end(run.tie), 1);
    // Step 7 is now the only one that strikes. Tying it is refused, but step 6 is tied already, so
    // the change asked for there is an untie and is allowed.
    run.tie[7] = 0;
    EXPECT_TRUE(GridTieRefused(run, 16, 7));
    EXPECT_FALSE(GridTieRefused(run, 16, 6));
}

} // namespace
} // namespace zep
