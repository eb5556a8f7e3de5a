/*
 * Codes 16-bit samples as 4-bit Yamaha ADPCM, two to a byte, with a step that grows after large
 * differences and shrinks after small ones.
 */
#include "convert/wave/AdpcmCoders.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zep {

namespace {

// Factors in 1/256: 230 is about 0.9, 614 about 2.4.
constexpr std::array<int, 8> kStepMultiplier{230, 230, 230, 230, 307, 409, 512, 614};
constexpr std::array<int, 16> kDifferenceFactor{1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15};
// The lower bound also keeps the step from reaching zero, which the coder divides by.
constexpr int kMinStep = 127;
// The phones' decoder stops the step here, a little below the 24,576 some decoders use.
constexpr int kMaxStep = 24567;

} // namespace

uint8_t YamahaAdpcmStep(YamahaAdpcmState& state, int16_t sample) {
    const int scaled = (sample - state.predicted) * 8 / state.step;
    const int magnitude = std::min(std::abs(scaled) / 2, 7);
    const uint8_t code = static_cast<uint8_t>(magnitude + (scaled < 0 ? 8 : 0));
    // The prediction must use the old step, so it comes before the step's update. From prediction
    // 0 and step 127, sample 1000 gives code 7, prediction 15 * 127 / 8 = 238 and step 304.
    state.predicted = std::clamp(state.predicted + kDifferenceFactor[code] * state.step / 8, -32768, 32767);
    state.step =
        std::clamp((kStepMultiplier[static_cast<size_t>(magnitude)] * state.step) >> 8, kMinStep, kMaxStep);
    return code;
}

size_t YamahaAdpcmEncode(std::span<const int16_t> samples, std::span<uint8_t> out) {
    YamahaAdpcmState state;
    const size_t bytes = std::min(samples.size() / 2, out.size());
    for (size_t i = 0; i < bytes; ++i) {
        const uint8_t first = YamahaAdpcmStep(state, samples[2 * i]);
        const uint8_t second = YamahaAdpcmStep(state, samples[2 * i + 1]);
        // The first sample goes into the low half, the reverse of the OKI coder.
        out[i] = static_cast<uint8_t>(first | second << 4);
    }
    return bytes;
}

} // namespace zep
