/*
 * Codes 16-bit samples as 4-bit OKI ADPCM, two to a byte. For each sample the coder picks a code
 * from the distance to its prediction, then runs the decoder's own step on that code. Prediction
 * and step index therefore move just as they will in playback, and rounding errors do not pile up.
 */
#include "convert/wave/AdpcmCoders.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr std::array<int16_t, 49> kStepSize{
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1408, 1552};
// Indexed by the three magnitude bits: codes 0 to 3 shrink the step slowly, larger ones raise it
// fast.
constexpr std::array<int, 8> kIndexChange{-1, -1, -1, -1, 2, 4, 6, 8};
// The phones' decoder keeps its index and prediction in these bounds, narrower on the index than
// the table and one wider on the prediction than 12 bits; the coder follows it.
constexpr int kMaxIndex = 24;
constexpr int kMinPredicted = -2048;
constexpr int kMaxPredicted = 2048;

} // namespace

// The change is step/8 plus a part for each magnitude bit, each division cut separately. From
// index 0 and prediction 0, code 7 gives 2 + 4 + 8 + 16 = 30 and index 8.
void OkiAdpcmDecodeStep(OkiAdpcmState& state, uint8_t code) {
    const int step = kStepSize[static_cast<size_t>(state.index)];
    int diff = step / 8;
    if (code & 1)
        diff += step / 4;
    if (code & 2)
        diff += step / 2;
    if (code & 4)
        diff += step;
    if (code & 8)
        diff = -diff;
    state.predicted = static_cast<int16_t>(std::clamp(state.predicted + diff, kMinPredicted, kMaxPredicted));
    state.index = static_cast<int16_t>(std::clamp(state.index + kIndexChange[code & 7], 0, kMaxIndex));
}

uint8_t OkiAdpcmStep(OkiAdpcmState& state, int16_t sample12) {
    const int step = kStepSize[static_cast<size_t>(state.index)];
    const int16_t difference = static_cast<int16_t>(sample12 - state.predicted);
    uint8_t code = difference < 0 ? 8 : 0;
    int left = difference < 0 ? -difference : difference;
    // Each bit takes its share off what is left, largest first. With step 16 and a difference of
    // 20, bit 4 leaves 4, bit 2 is skipped and bit 1 is set: code 5.
    if (left >= step) {
        code |= 4;
        left -= step;
    }
    if (left >= step / 2) {
        code |= 2;
        left -= step / 2;
    }
    if (left >= step / 4)
        code |= 1;
    OkiAdpcmDecodeStep(state, code);
    return code;
}

size_t OkiAdpcmEncode(std::span<const int16_t> samples, std::span<uint8_t> out) {
    OkiAdpcmState state;
    const size_t bytes = std::min(samples.size() / 2, out.size());
    for (size_t i = 0; i < bytes; ++i) {
        // Division by 16 brings 16 bits down to -2048..2047. The first sample goes into the high
        // half of the byte; an odd last sample is dropped.
        const uint8_t first = OkiAdpcmStep(state, static_cast<int16_t>(samples[2 * i] / 16));
        const uint8_t second = OkiAdpcmStep(state, static_cast<int16_t>(samples[2 * i + 1] / 16));
        out[i] = static_cast<uint8_t>(first << 4 | second);
    }
    return bytes;
}

} // namespace zep
