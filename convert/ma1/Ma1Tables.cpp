/*
 * Turns programs, volumes, pitches and tick counts into the codes that MA1 bytes are made of, and
 * in its last three functions turns delta, length and pitch codes back. The two per-program tables
 * are filled on first use from a few entries and handed out by reference; the rest are lookups and
 * thresholds over constants. No call changes what a later one returns, so their order is free.
 */
#include "convert/ma1/Ma1Tables.h"

#include <algorithm>

namespace zep {

namespace {

// Only the first entries of the two tables are known; every other program takes the nearest known
// entry (voice 3 from program 4 on; octave pairs of program 1 for 2-3 and of program 6 for 4-5 and 7
// on).
constexpr std::array<Ma1Voice, 4> kKnownVoices = {{
    {0x21, 0x7B, 0x8C, 0xA0, 0x31, 0x57},
    {0x61, 0x7B, 0x89, 0x80, 0x31, 0x57},
    {0x71, 0x7B, 0x89, 0x36, 0x20, 0x5F},
    {0x3B, 0x97, 0xCD, 0x15, 0x21, 0xCF},
}};
// Read in pairs by range code: code 2 of the second row is 06, 02. Only program 0 has a pair for
// all four codes.
constexpr Ma1OctavePairs kOctaves0 = {0x00, 0x00, 0x01, 0x01, 0x02, 0x02, 0x04, 0x04};
constexpr Ma1OctavePairs kOctaves1 = {0x03, 0x00, 0x03, 0x01, 0x06, 0x02, 0xFF, 0xFF};
constexpr Ma1OctavePairs kOctaves6 = {0xFF, 0xFF, 0x07, 0x01, 0x07, 0x02, 0xFF, 0xFF};

std::array<Ma1Voice, kMa1Programs> MakeVoices() {
    std::array<Ma1Voice, kMa1Programs> table{};
    for (int p = 0; p < kMa1Programs; ++p)
        table[p] = kKnownVoices[std::min<size_t>(p, kKnownVoices.size() - 1)];
    return table;
}

std::array<Ma1OctavePairs, kMa1Programs> MakeOctaves() {
    std::array<Ma1OctavePairs, kMa1Programs> table{};
    for (int p = 0; p < kMa1Programs; ++p)
        table[p] = p == 0 ? kOctaves0 : p <= 3 ? kOctaves1 : kOctaves6;
    return table;
}

struct Shift {
    int program;
    int octaves;
};
// A program not listed keeps its octave. Each program appears once, so the order of the rows has
// no effect.
constexpr Shift kShifts[] = {
    {6, -1},  {10, -1},  {12, -1},  {19, -1},  {20, -1}, {21, -1}, {22, -1}, {40, -1}, {45, -1}, {48, -1},
    {49, -1}, {50, -1},  {51, -1},  {56, -1},  {64, -1}, {73, -1}, {74, -1}, {75, -1}, {79, -1}, {80, -1},
    {98, -1}, {106, -1}, {113, -1}, {115, -1}, {8, -2},  {9, -2},  {13, -2}, {31, -2}, {72, -2}, {32, 1},
    {33, 1},  {34, 1},   {35, 1},   {36, 1},   {37, 1},  {38, 1},  {39, 1},  {42, 1},  {43, 1},  {47, 1},
    {58, 1},  {67, 1},   {70, 1},   {116, 1},  {118, 1}, {119, 1},
};

struct DeltaRow {
    int delta;
    int code;
    int flag;
};
// Must cover the same deltas as kMa1Deltas, since MA1Data rounds to that list and looks the result
// up here. The codes do not rise with the delta: 16 has code 12, 18 has code 8.
constexpr DeltaRow kDeltaRows[] = {{0, 0, 0},   {2, 1, 0},   {3, 2, 0},  {4, 3, 0},   {6, 4, 0},
                                   {8, 5, 0},   {9, 6, 0},   {12, 7, 0}, {16, 12, 1}, {18, 8, 0},
                                   {24, 13, 1}, {36, 14, 1}, {48, 10, 1}};

// Codes 0, 4, 8 and 12 are left out, 12 being the rest. Semitone 0 gets 15, the whole octave above
// the start.
constexpr int kPitchCodes[12] = {15, 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14};

} // namespace

const std::array<Ma1Voice, kMa1Programs>& Ma1VoiceTable() {
    // Built once, on the first call, and kept until the program ends, so the reference can be
    // held.
    static const std::array<Ma1Voice, kMa1Programs> table = MakeVoices();
    return table;
}

const std::array<Ma1OctavePairs, kMa1Programs>& Ma1OctaveTable() {
    static const std::array<Ma1OctavePairs, kMa1Programs> table = MakeOctaves();
    return table;
}

std::array<uint8_t, 2> Ma1VolumeCode(int v) {
    // Rising upper limits, so each test needs only one bound: 100 fails at 80, passes at 109 and
    // gives 8C 40.
    if (v <= 0)
        return {0x8F, 0xF0};
    if (v <= 40)
        return {0x8D, 0xB0};
    if (v <= 60)
        return {0x8D, 0x10};
    if (v <= 65)
        return {0x8D, 0x00};
    if (v <= 67)
        return {0x8C, 0xF0};
    if (v <= 70)
        return {0x8C, 0xE0};
    if (v <= 80)
        return {0x8C, 0xB0};
    if (v <= 109)
        return {0x8C, 0x40};
    if (v <= 114)
        return {0x8C, 0x30};
    if (v <= 119)
        return {0x8C, 0x20};
    if (v <= 124)
        return {0x8C, 0x10};
    return {0x8C, 0x00};
}

int Ma1RangeCode(int lowest) {
    // The limits fit the base of 24 + 12 * code in WriteNotes: lowest notes 49 to 60 get code 1,
    // base 36, and lie 13 to 24 above it, which is octave 1 before any transposing.
    if (lowest <= 48)
        return 0;
    if (lowest <= 60)
        return 1;
    if (lowest <= 72)
        return 2;
    return 3;
}

int Ma1OctaveShift(int program) {
    for (const Shift& s : kShifts) {
        if (s.program == program)
            return s.octaves;
    }
    return 0;
}

bool Ma1DeltaCode(int delta, int& code, int& flag) {
    for (const DeltaRow& row : kDeltaRows) {
        if (row.delta == delta) {
            code = row.code;
            flag = row.flag;
            return true;
        }
    }
    // The caller goes on writing after false, so both outputs get a defined value.
    code = 0;
    flag = 0;
    return false;
}

int Ma1PitchCode(int semitone) {
    // The second modulo brings negative semitones into range: -1 becomes 11, code 14.
    return kPitchCodes[((semitone % 12) + 12) % 12];
}

int Ma1LengthClass(int L, int f) {
    if (L == 0)
        return 0;
    // The steps depend on whether a delta follows: 20 ticks give class 1 before a delta, and class
    // 7 when the next event starts together with the note.
    if (f != 0) {
        if (L <= 16)
            return 0;
        if (L <= 24)
            return 1;
        if (L <= 30)
            return 2;
        if (L <= 33)
            return 3;
        if (L <= 36)
            return 4;
        if (L <= 42)
            return 5;
        return 6;
    }
    if (L < 3)
        return 0;
    if (L == 3)
        return 1;
    if (L == 4)
        return 2;
    if (L <= 6)
        return 3;
    if (L <= 8)
        return 4;
    if (L == 9)
        return 5;
    if (L <= 12)
        return 6;
    return 7;
}

int Ma1DeltaOfCode(int code) {
    // Reads back each delta that Ma1DeltaCode can write. Codes 9, 11 and 15 are not among its
    // results but still have an entry.
    constexpr int kDeltas[16] = {0, 2, 3, 4, 6, 8, 9, 12, 18, 24, 48, 0, 16, 24, 36, 48};
    return kDeltas[code & 15];
}

int Ma1LengthOfClass(int deltaCode, int lengthClass) {
    constexpr int kShort[8] = {1, 2, 3, 5, 7, 8, 11, 17};
    constexpr int kLong[8] = {15, 23, 29, 32, 35, 41, 47, -1};
    const int c = lengthClass & 7;
    if ((deltaCode & 15) <= 10)
        return kShort[c];
    // Class 7 after a code above 10 has no length of its own and lasts the whole delta: code 14
    // gives 36.
    return kLong[c] < 0 ? Ma1DeltaOfCode(deltaCode) : kLong[c];
}

int Ma1SemitoneOfPitchCode(int code) {
    // Codes no written note has (0, 4, 8) read as the octave's start.
    constexpr int kSemitones[16] = {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12};
    return kSemitones[code & 15];
}

} // namespace zep
