/*
 * Independent integer helpers for lists, instrument programs, tempo and time signatures. They keep
 * no state, and a tempo or bpm too low to divide by gets a fixed result.
 */
#include "music/common/NumberHelpers.h"

#include <algorithm>

namespace zep {

void ClampOrWrap(int& value, int lo, int hi, bool wrap) {
    if (value < lo)
        value = wrap ? hi : lo;
    else if (value > hi)
        value = wrap ? lo : hi;
}

int CountOnes(std::span<const int32_t> values) {
    return static_cast<int>(std::count(values.begin(), values.end(), 1));
}

int SameInstrumentFamily(int a, int b) {
    if (a == -1 || b == -1)
        return a == b ? 1 : 0;
    return a / 8 == b / 8 ? 1 : 0;
}

int BpmFromTempo(int tempo) {
    if (tempo < 1000)
        return 60;
    // Both divisions drop their remainder: 499,999 gives 60000 / 499 = 120.
    return 60000 / (tempo / 1000);
}

int TempoFromBpm(int bpm) {
    if (bpm <= 0)
        return 500000;
    return (60000 / bpm) * 1000;
}

void MakeTimeSignatureData(int32_t code, std::span<uint8_t, 4> out, int& length) {
    uint32_t bits = static_cast<uint32_t>(code);
    int denominator = static_cast<int>(bits & 0xFF);
    // A byte halves to 1 in at most 7 steps; a denominator of 0 never does and counts as 1.
    uint8_t power = 0;
    while (denominator > 1) {
        denominator /= 2;
        ++power;
    }
    // Code 1544 (6 * 256 + 8) gives 6 and 3; a denominator of 6 halves to 3, then 1, and gives 2.
    out[0] = static_cast<uint8_t>(bits >> 8);
    out[1] = power;
    out[2] = 18;
    out[3] = 8;
    length = 4;
}

} // namespace zep
