/*
 * Checks the style record as raw bytes as well as by its fields, since its layout is that of the
 * style file. Records are filled with a known byte before a reset, so that both the defaults
 * written and the bytes left alone can be seen. Later tests cover the pieces around the record:
 * the custom grid, the default chord list built by FinishStyleData, the riff preset and the text
 * fields. FinishStyleData depends on the meter and the obligato kind, so the tests set these after
 * ResetStyleData and before finishing.
 */
#include "style/StyleData.h"

#include "music/theory/ChordRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zep {

namespace {

const uint8_t* Bytes(const StyleData& style) {
    return reinterpret_cast<const uint8_t*>(&style);
}

// Copies the four bytes instead of casting the pointer, so that neither alignment nor aliasing
// rules matter. The value is read in the byte order of the machine.
int32_t WordAt(const StyleData& style, size_t offset) {
    int32_t value;
    std::memcpy(&value, Bytes(style) + offset, 4);
    return value;
}

bool AllBytesAre(const void* start, size_t count, uint8_t value) {
    auto bytes = static_cast<const uint8_t*>(start);
    return std::all_of(bytes, bytes + count, [value](uint8_t b) { return b == value; });
}

// Every byte is set, padding included, which lets tests compare whole records with memcmp. A fill
// of 0xA5 marks what a later call did not write.
std::unique_ptr<StyleData> FilledStyle(uint8_t fill) {
    auto style = std::make_unique<StyleData>();
    std::memset(style.get(), fill, sizeof(StyleData));
    return style;
}

} // namespace

TEST(StyleDataTest, DefaultsLandAtTheirFileOffsets) {
    auto style = FilledStyle(0);
    ResetStyleData(*style);
    // The part parameters start at 0x54DC, or 21724, and 16 records of 60 bytes bring the end to
    // 22684.
    EXPECT_EQ(sizeof(StyleData), 22684u);
    struct Case {
        size_t offset;
        int32_t value;
    };
    // Sums show the place within an array: 0x54DC + 60 + 4 is the second word of part 1. In the
    // grid at 0x04D0 a block is 1016 bytes and its rows follow 224 cells, so the last entry is row
    // 13 of block 2, the drums, with 24.
    const Case words[] = {
        {0x0004, 0},
        {0x0008, 256},
        {0x0024, 256},
        {0x018C, 40},
        {0x02BC, 750000},
        {0x02C0, 1},
        {0x02C4, 1},
        {0x0380, 1},
        {0x0390, 40},
        {0x03B0, -25},
        {0x03CC, 50},
        {0x4490, 90},
        {0x449C, 90},
        {0x44B8, 6},
        {0x44BC, 17},
        {0x44C0, 7},
        {0x44C4, 14},
        {0x44C8, 15},
        {0x44CC, 10},
        {0x54DC + 60 + 4, 2},
        {0x54DC + 60 + 28, 80},
        {0x54DC + 240 + 32, 50},
        {0x54DC + 300 + 36, 1},
        {0x04D0 + 224 * 4, 5},
        {0x04D0 + 2 * 1016 + 224 * 4 + 13 * 4, 24},
    };
    for (const Case& c : words)
        EXPECT_EQ(WordAt(*style, c.offset), c.value) << std::hex << c.offset;
    EXPECT_STREQ(reinterpret_cast<const char*>(Bytes(*style) + 0x01B8), "No music style is defined.");
    EXPECT_STREQ(reinterpret_cast<const char*>(Bytes(*style) + 0x036C), "xxxx909099090909");
    EXPECT_STREQ(reinterpret_cast<const char*>(Bytes(*style) + 0x03D0), "PATTERN.DB");
    EXPECT_STREQ(reinterpret_cast<const char*>(Bytes(*style) + 0x0450), "RESOLUT.DB");
    // Mixer of part 3 (Harmony(Main)) and part 5 (Drums(Sub)).
    const uint8_t harmony[10] = {115, 64, 64, 64, 64, 64, 64, 64, 64, 0};
    EXPECT_EQ(std::memcmp(Bytes(*style) + 0x0040 + 3 * 16, harmony, 10), 0);
    EXPECT_EQ(Bytes(*style)[0x0040 + 5 * 16], 60);
    EXPECT_EQ(Bytes(*style)[0x0040 + 9 * 16], 100);
}

// Fields that a reset does not own must keep the fill, so callers cannot rely on it to clear a new
// record completely.
TEST(StyleDataTest, ResetIsRepeatableAndLeavesOtherBytesAlone) {
    auto once = FilledStyle(0xA5);
    ResetStyleData(*once);
    auto twice = FilledStyle(0xA5);
    ResetStyleData(*twice);
    ResetStyleData(*twice);
    EXPECT_EQ(std::memcmp(once.get(), twice.get(), sizeof(StyleData)), 0);

    const StyleData& s = *once;
    EXPECT_EQ(s.partVoice[0], static_cast<int32_t>(0xA5A5A5A5));
    EXPECT_EQ(s.partVoice[6], static_cast<int32_t>(0xA5A5A5A5));
    EXPECT_EQ(s.partOctave[8], static_cast<int32_t>(0xA5A5A5A5));
    EXPECT_EQ(s.partOctave[9], static_cast<int32_t>(0xA5A5A5A5));
    EXPECT_EQ(s.formatVersion, static_cast<int32_t>(0xA5A5A5A5));
    EXPECT_EQ(s.partParams[1].spare, static_cast<int32_t>(0xA5A5A5A5));
    EXPECT_TRUE(AllBytesAre(&s.partMixer[6], sizeof(MixerRecord), 0xA5));
    EXPECT_TRUE(AllBytesAre(s.partMixer[1].spare, 6, 0xA5));
    // The default name is empty, so only its terminator is written and the other 19 bytes keep the
    // fill. In the same way the description uses 26 characters and a terminator, 27 bytes in all.
    EXPECT_TRUE(AllBytesAre(s.styleName + 1, 19, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.description + 27, 256 - 27, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.savedName, 20, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.spareText, 20, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.reserved1, 12, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.reserved2, 28, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.reserved3, 4, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.scalePadding, 3, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.riffRhythm, kRiffBytes, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.chordList, kChordListBytes, 0xA5));
    EXPECT_TRUE(AllBytesAre(s.patternFileName + 11, 128 - 11, 0xA5));
    EXPECT_TRUE(AllBytesAre(&s.partParams[6], 10 * sizeof(PartParams), 0xA5));
    EXPECT_EQ(s.partParams[4].spare, static_cast<int32_t>(0xA5A5A5A5)) << "copied from part 1";
    // The whole record of part 1 is copied here too, including the spare word that the reset never
    // set.
    EXPECT_EQ(std::memcmp(&s.partParams[5], &s.partParams[1], sizeof(PartParams)), 0);
}

TEST(StyleDataTest, GridResetClearsEverythingButTheFirstLayerRows) {
    auto style = FilledStyle(0xA5);
    // A count beyond the grid is held to the grid.
    ResetCustomPatternGrid(style->customGrid, 0, 1 << 20);
    const CustomPatternGrid& grid = style->customGrid;
    const int drumRows[kGridRows] = {0, 1, 3, 4, 5, 7, 9, 10, 11, 14, 15, 16, 19, 24};
    for (int block = 0; block < 16; ++block) {
        EXPECT_TRUE(AllBytesAre(grid.blocks[block].cells, sizeof grid.blocks[block].cells, 0));
        EXPECT_TRUE(AllBytesAre(grid.blocks[block].tie, sizeof grid.blocks[block].tie, 0));
        for (int row = 0; row < kGridRows; ++row) {
            // Blocks 0 to 3 are the first layer. Block 2, the drums, has its own row list, the
            // other three count up from 5, and later blocks have 0.
            int expected = block > 3 ? 0 : block == 2 ? drumRows[row] : 5 + row;
            EXPECT_EQ(grid.blocks[block].rowAssign[row], expected) << block << " " << row;
        }
    }
    EXPECT_TRUE(AllBytesAre(grid.variant, 48, 0));
    EXPECT_EQ(style->chordLength, static_cast<int32_t>(0xA5A5A5A5)) << "nothing past the grid";

    // The count is in bytes: eight bytes of 0xFF fill cells 0 and 1, which then read as -1, while
    // cell 2 is still 0.
    ResetCustomPatternGrid(style->customGrid, 0xFF, 8);
    EXPECT_EQ(grid.blocks[0].cells[1], -1);
    EXPECT_EQ(grid.blocks[0].cells[2], 0);
}

TEST(StyleDataTest, FinishBuildsTheDefaultChordListForTheMeter) {
    struct Case {
        int meter;
        int ticks;
    };
    // Meter 5 gets the same 336 ticks as meter 2.
    for (Case c : {Case{0, 384}, Case{1, 288}, Case{2, 336}, Case{5, 336}}) {
        auto style = FilledStyle(0xA5);
        ResetStyleData(*style);
        style->meter = c.meter;
        FinishStyleData(*style);
        std::span<const uint8_t> list(style->chordList);
        EXPECT_EQ(CountChordRecords(list), 40) << c.meter;
        for (int bar = 0; bar < 40; ++bar) {
            ChordRecord record;
            ASSERT_TRUE(ReadChordRecord(list, bar, record));
            EXPECT_EQ(record.Length(), c.ticks);
            // The chord changes every four bars: bars 0 to 3 are C, bars 4 to 7 are G, and so on.
            EXPECT_EQ(record.code, ChordCode(bar / 4 % 2 ? "GMPs" : "CMPS")) << bar;
        }
        // Forty records of six bytes end at 240. Two zero bytes close the list there, and byte 242
        // still has the fill.
        EXPECT_EQ(list[240], 0);
        EXPECT_EQ(list[241], 0);
        EXPECT_EQ(list[242], 0xA5);
    }
    auto style = FilledStyle(0);
    ResetStyleData(*style);
    style->meter = 1;
    FinishStyleData(*style);
    // A length is stored with its high byte first: 288 ticks are 0x0120, so 0x01 comes before
    // 0x20.
    EXPECT_EQ(style->chordList[0], 0x01);
    EXPECT_EQ(style->chordList[1], 0x20);
}

TEST(StyleDataTest, FinishGivesTheObligatoTheMelodyParametersOnlyForKindSix) {
    auto style = FilledStyle(0);
    ResetStyleData(*style);
    style->partParams[kPartMelody].restRate = 8;
    style->obligatoKind = 7;
    FinishStyleData(*style);
    // The 8 set for the melody must not arrive here: kind 7 keeps the default 5, and kind 6 below
    // takes the copy.
    EXPECT_EQ(style->partParams[kPartObligato].restRate, 5);
    style->obligatoKind = 6;
    FinishStyleData(*style);
    EXPECT_EQ(style->partParams[kPartObligato].restRate, 8);
}

TEST(StyleDataTest, DefaultChordListsNeverPassTheirBuffer) {
    struct Case {
        int count;
        size_t size;
        int written;
    };
    // Counts above the chord list's 682 records, below 0, and buffers too small for the count.
    for (Case c :
         {Case{1000, 4096, 682}, Case{682, 4096, 682}, Case{-5, 4096, 0}, Case{40, 20, 3}, Case{3, 1, 0}}) {
        // Eight extra bytes of 0xEE lie behind the part handed over, so a write past its end is
        // caught without harming other memory.
        std::vector<uint8_t> buffer(c.size + 8, 0xEE);
        std::span<uint8_t> inside(buffer.data(), c.size);
        EXPECT_EQ(FillDefaultChordList(c.count, inside, 384), c.written) << c.count;
        EXPECT_TRUE(AllBytesAre(buffer.data() + c.size, 8, 0xEE)) << c.count;
        if (c.size >= 2) {
            EXPECT_EQ(CountChordRecords(inside), c.written);
            EXPECT_EQ(buffer[6 * c.written], 0);
            EXPECT_EQ(buffer[6 * c.written + 1], 0);
        }
    }
}

TEST(StyleDataTest, RiffPresetIsThirteenFiguresOfThirtyTwoUnits) {
    int8_t riff[kRiffBytes];
    // A fill other than zero proves that the zeros after the last figure are written by the
    // preset.
    std::memset(riff, 0x55, sizeof riff);
    SetRiffRhythmPreset(riff);
    int units = 0;
    int figures = 0;
    // A figure is three bytes with its length first, and a length of 0 ends the list.
    for (int i = 0; i + 2 < kRiffBytes && riff[i] != 0; i += 3, ++figures)
        units += riff[i];
    EXPECT_EQ(figures, 13);
    EXPECT_EQ(units, 32);
    // Byte 18 starts the seventh figure, eight units long, with -1 as its degree.
    EXPECT_EQ(riff[18], 8);
    EXPECT_EQ(riff[19], -1);
    EXPECT_EQ(riff[38], -1);
    // Thirteen figures use 39 bytes, and the remaining 57 must be zero.
    EXPECT_TRUE(AllBytesAre(riff + 39, 57, 0));
}

TEST(StyleDataTest, TextFieldsAreReadWithinTheirArrays) {
    // A record from outside whose texts have no terminator.
    auto style = FilledStyle('A');
    // With no terminator the reader has to stop at the size of the array; going on would take in
    // the fields behind it.
    EXPECT_EQ(style->StyleName().size(), 20u);
    EXPECT_EQ(style->SavedName().size(), 20u);
    EXPECT_EQ(style->Description().size(), 256u);
    EXPECT_EQ(style->PatternFileName().size(), 128u);
    EXPECT_EQ(style->ResolutFileName().size(), 128u);
    EXPECT_EQ(style->OwnScale().View(), std::string(16, 'A'));

    style->SetStyleName("A name far longer than twenty");
    // The array has 20 bytes, one of them for the terminator, so 19 characters are kept.
    EXPECT_EQ(style->StyleName(), "A name far longer t");
    style->SetSavedName("Short");
    EXPECT_EQ(style->SavedName(), "Short");
    EXPECT_EQ(style->savedName[6], 'A') << "bytes behind the terminator are kept";
}

} // namespace zep
