#include "platform/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zep {
namespace {

constexpr double kRate = 1000;

std::vector<float> Sine(double amplitude, int frames) {
    std::vector<float> wave(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        wave[static_cast<size_t>(i)] = static_cast<float>(amplitude * std::sin(i * 0.3));
    return wave;
}

float Peak(const std::vector<float>& wave, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < wave.size(); ++i)
        peak = std::max(peak, std::fabs(wave[i]));
    return peak;
}

TEST(PeakLimiterTest, LeavesWhatStaysBelowTheCeilingAsItIs) {
    PeakLimiter limiter(0.5, 0.1, kRate);
    std::vector<float> left = Sine(0.4, 500);
    std::vector<float> right = Sine(-0.3, 500);
    const std::vector<float> original = left;
    limiter.Process(left.data(), right.data(), 500);
    EXPECT_EQ(left, original);
    EXPECT_FLOAT_EQ(Peak(right), Peak(Sine(0.3, 500)));
}

TEST(PeakLimiterTest, HoldsALoudPassageAtTheCeilingAndComesBackAfterIt) {
    PeakLimiter limiter(0.5, 0.1, kRate);
    // A quiet left channel is brought down with the loud right one, so the image keeps its place.
    std::vector<float> left = Sine(0.25, 200);
    std::vector<float> right = Sine(2.0, 200);
    limiter.Process(left.data(), right.data(), 200);
    EXPECT_LE(Peak(right), 0.5f);
    EXPECT_GT(Peak(right), 0.45f);
    EXPECT_LE(Peak(left), 0.07f);

    // A second of quiet: the gain has come back long before its end.
    std::vector<float> quiet = Sine(0.4, 1000);
    std::vector<float> silent(1000, 0.0f);
    limiter.Process(quiet.data(), silent.data(), 1000);
    EXPECT_LT(Peak(std::vector<float>(quiet.begin(), quiet.begin() + 20)), 0.2f);
    EXPECT_FLOAT_EQ(Peak(quiet, 900), Peak(Sine(0.4, 1000), 900));
}

} // namespace
} // namespace zep
