/*
 * Builds a table of 128 programs by 20 columns from lists of program ranges, and maps a voice
 * class and part to its column. MakeTable fills the flag columns through Mark and writes the boost
 * column by hand. The column numbers in MakeTable and in VoiceSuitabilityColumn form one contract:
 * a column moved in one must move in the other.
 */
#include "style/VoiceSuitability.h"

#include "style/StyleData.h"

#include <initializer_list>

namespace zep {

namespace {

using Table = std::array<std::array<uint8_t, kVoiceSuitabilityColumns>, 128>;

// Both ends are inclusive, so a single program is written as {22, 22}.
struct Range {
    int from;
    int to;
};

// The programs of a column, as ranges; the "all but" columns run over programs 0..124.
struct Column {
    bool allBut;
    std::initializer_list<Range> ranges;
};

// Programs 125 to 127 stay 0 in an "all but" column even though no range names them.
constexpr int kLastListedProgram = 124;

// Writes all 128 rows of the column, so a second call for the same column replaces the first
// instead of adding to it.
constexpr void Mark(Table& table, int column, const Column& programs) {
    for (int program = 0; program <= 127; ++program) {
        bool listed = false;
        for (Range range : programs.ranges)
            listed = listed || (program >= range.from && program <= range.to);
        // In column 4, program 14 is listed and gets 0, program 15 is not and gets 1, and program
        // 125 gets 0 because it lies past the limit. In a plain column the flag is just whether
        // the program is listed.
        bool on = programs.allBut ? program <= kLastListedProgram && !listed : listed;
        table[static_cast<size_t>(program)][static_cast<size_t>(column)] = on ? 1 : 0;
    }
}

constexpr Table MakeTable() {
    // Starts from zeros, which is what column 1 keeps for programs that get no boost below.
    Table table{};
    // Columns 0 and 2 to 5 belong to voice class 0: melody, Harmony(Main), bass, Obligato and
    // Harmony(Sub), in that order.
    Mark(table, 0, {false, {{22, 22}, {29, 30}, {53, 53}, {61, 66}, {80, 81}}});
    Mark(table, 2, {false, {{0, 2}, {4, 5}, {16, 20}, {24, 27}, {29, 30}, {48, 54}, {88, 95}}});
    Mark(table, 3, {false, {{32, 35}, {38, 39}}});
    Mark(table, 4,
         {true,
          {{14, 14},
           {31, 37},
           {42, 44},
           {47, 47},
           {55, 55},
           {76, 76},
           {87, 87},
           {92, 92},
           {113, 113},
           {115, 124}}});
    Mark(table, 5,
         {true,
          {{3, 3},
           {8, 9},
           {12, 14},
           {31, 40},
           {43, 45},
           {47, 47},
           {56, 60},
           {64, 67},
           {69, 70},
           {76, 77},
           {86, 87},
           {92, 92},
           {101, 102},
           {104, 104},
           {109, 124}}});
    // Class 2 has column 6 for melody and Obligato and column 7 for both harmonies.
    Mark(table, 6,
         {false,
          {{11, 11},
           {16, 18},
           {20, 23},
           {29, 30},
           {40, 41},
           {53, 53},
           {56, 57},
           {59, 59},
           {61, 68},
           {71, 75},
           {78, 79}}});
    Mark(table, 7,
         {false,
          {{0, 5},
           {11, 11},
           {16, 18},
           {20, 21},
           {23, 27},
           {29, 30},
           {46, 46},
           {48, 51},
           {53, 53},
           {61, 61},
           {71, 75},
           {78, 79}}});
    // Class 3 has column 8 for melody and Obligato, 9 for both harmonies and 10 for bass.
    Mark(table, 8, {false, {{40, 42}, {48, 51}, {53, 53}, {56, 57}, {61, 61}, {65, 68}, {71, 75}}});
    Mark(table, 9,
         {false,
          {{0, 1},
           {6, 7},
           {19, 19},
           {24, 24},
           {27, 27},
           {41, 42},
           {46, 46},
           {48, 53},
           {61, 61},
           {68, 68},
           {71, 74},
           {79, 79}}});
    Mark(table, 10,
         {false, {{19, 19}, {32, 32}, {41, 43}, {48, 49}, {53, 53}, {57, 58}, {60, 61}, {69, 70}}});
    // Class 4 shares column 11 among melody, Obligato and both harmonies; column 12 is its bass.
    Mark(table, 11,
         {false,
          {{12, 13}, {15, 15}, {27, 27}, {53, 53}, {74, 75}, {77, 79}, {104, 108}, {111, 111}, {115, 115}}});
    Mark(table, 12, {false, {{15, 15}, {32, 32}, {42, 43}, {45, 46}, {53, 53}, {104, 104}, {106, 108}}});
    // Class 5 is laid out like class 4: column 13 for the four melodic and harmonic parts, column
    // 14 for bass.
    Mark(table, 13,
         {false,
          {{9, 9},
           {15, 15},
           {21, 21},
           {23, 24},
           {27, 27},
           {42, 43},
           {46, 46},
           {53, 53},
           {68, 68},
           {71, 75},
           {78, 79},
           {105, 105},
           {109, 110},
           {114, 114}}});
    Mark(table, 14,
         {false, {{15, 15}, {23, 24}, {32, 32}, {42, 43}, {45, 45}, {53, 53}, {58, 58}, {60, 60}, {69, 70}}});
    // Class 7 has column 15 for melody and Harmony(Main) and column 16 for bass.
    Mark(table, 15,
         {false, {{0, 8}, {10, 11}, {46, 46}, {53, 53}, {78, 78}, {88, 88}, {98, 98}, {100, 100}}});
    Mark(table, 16,
         {false, {{0, 7}, {10, 11}, {32, 32}, {43, 43}, {45, 46}, {53, 53}, {60, 60}, {78, 78}, {88, 88}}});
    // Class 8 has columns 17 for melody and Obligato, 18 for both harmonies and 19 for bass.
    Mark(table, 17, {false, {{29, 30}, {53, 53}, {61, 63}, {65, 65}, {80, 82}, {90, 91}, {100, 100}}});
    Mark(table, 18,
         {false,
          {{0, 2},
           {4, 5},
           {11, 11},
           {16, 18},
           {20, 20},
           {26, 26},
           {28, 30},
           {46, 46},
           {48, 51},
           {53, 53},
           {61, 63},
           {72, 72},
           {80, 82},
           {90, 91},
           {100, 100}}});
    Mark(table, 19, {false, {{32, 39}, {80, 81}, {90, 90}, {100, 100}}});
    // These cells hold an amount, not a flag, so code that walks the columns as yes or no values
    // must leave out kMelodyBoostColumn.
    table[22][kMelodyBoostColumn] = 10;
    table[53][kMelodyBoostColumn] = 10;
    return table;
}

} // namespace

const Table VoiceSuitabilityTable = MakeTable();

// Classes 1 and 6, like other unlisted numbers, give no column. Callers must test the result
// before indexing, since a listed class can lack a part too: class 2 has no bass, and class 7 has
// neither Obligato nor Harmony(Sub).
std::optional<int> VoiceSuitabilityColumn(int voiceClass, int part) {
    const bool melodyLike = part == kPartMelody || part == kPartObligato;
    const bool harmony = part == kPartHarmonyMain || part == kPartHarmonySub;
    const bool bass = part == kPartBass;
    switch (voiceClass) {
    case 0:
        switch (part) {
        case kPartMelody:
            return 0;
        case kPartHarmonyMain:
            return 2;
        case kPartBass:
            return 3;
        case kPartObligato:
            return 4;
        case kPartHarmonySub:
            return 5;
        default:
            return std::nullopt;
        }
    case 2:
        // The explicit optional is needed because a plain int and nullopt have no common type in a
        // conditional expression.
        return melodyLike ? 6 : harmony ? std::optional<int>(7) : std::nullopt;
    case 3:
        // Read from left to right, the first match wins: for class 3 the bass part fails the first
        // two tests and gives 10, and a part outside all three groups gives none.
        return melodyLike ? 8 : harmony ? 9 : bass ? std::optional<int>(10) : std::nullopt;
    case 4:
        return melodyLike || harmony ? 11 : bass ? std::optional<int>(12) : std::nullopt;
    case 5:
        return melodyLike || harmony ? 13 : bass ? std::optional<int>(14) : std::nullopt;
    case 7:
        return part == kPartMelody || part == kPartHarmonyMain ? 15
               : bass                                          ? std::optional<int>(16)
                                                               : std::nullopt;
    case 8:
        return melodyLike ? 17 : harmony ? 18 : bass ? std::optional<int>(19) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace zep
