/*
 * Follows the louder channel with one envelope and gives both channels the same gain, which keeps
 * the stereo balance; the envelope carries over between blocks.
 */
#include "platform/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace zep {

// The factor per sample: after releaseSeconds without a new peak the envelope has fallen to 1/e,
// about 37 percent.
PeakLimiter::PeakLimiter(double ceiling, double releaseSeconds, double sampleRate)
    : ceiling_(ceiling), release_(std::exp(-1.0 / (releaseSeconds * sampleRate))) {}

void PeakLimiter::Process(float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i) {
        double peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        envelope_ = std::max(peak, envelope_ * release_);
        if (envelope_ > ceiling_) {
            // With a ceiling of 0.89, an envelope of 1.78 gives a gain of 0.5.
            auto gain = static_cast<float>(ceiling_ / envelope_);
            left[i] *= gain;
            right[i] *= gain;
        }
    }
}

} // namespace zep
