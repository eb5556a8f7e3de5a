#pragma once

namespace zep {

// Holds a stereo signal below a ceiling: a peak is met at once by the gain that brings it down to
// the ceiling, and the gain comes back slowly after it, so that a loud stroke is never clipped and
// the music around it keeps its level.
class PeakLimiter {
public:
    PeakLimiter(double ceiling, double releaseSeconds, double sampleRate);

    void Process(float* left, float* right, int frames);

private:
    double ceiling_;
    double release_;
    double envelope_ = 0;
};

} // namespace zep
