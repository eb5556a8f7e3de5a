#pragma once

#include <cstdint>

namespace zep {

// Every random choice of the program goes through here, so a composed tune can be reproduced from
// its seed. Each thread has a generator of its own, starting at state 1.

// A uniformly drawn integer between the smaller and the larger bound, both included. Equal bounds
// return at once without using up a draw; spans above 32,768 reach only their first 32,768 values.
inline int RandomBetween(int a, int b);

// Seeds the calling thread's generator.
void SeedRandom(uint32_t seed);

// Seeds the calling thread's generator with the current time in whole seconds since 1970.
void SeedRandomFromTime();

// One raw draw of 0..32767 from the calling thread's generator.
inline int RandomRawDraw();

// While one lives, RandomBetween on the creating thread asks the source for each draw (lo <= hi,
// lo != hi) instead of the generator; its answer is held to the bounds. For tests that force draws.
class ScopedRandomSource {
public:
    using Source = int (*)(void* context, int lo, int hi);
    ScopedRandomSource(Source source, void* context);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    Source previousSource_;
    void* previousContext_;
};

// Inline, as the composer draws hundreds of thousands of times a tune, most often between constant
// bounds whose division the compiler can then make a multiplication.
namespace random_detail {
inline thread_local uint32_t state = 1;
inline thread_local ScopedRandomSource::Source source = nullptr;
inline thread_local void* sourceContext = nullptr;
int FromSource(int lo, int hi);
} // namespace random_detail

inline int RandomRawDraw() {
    random_detail::state = random_detail::state * 214013u + 2531011u;
    return static_cast<int>((random_detail::state >> 16) & 0x7FFF);
}

inline int RandomBetween(int a, int b) {
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    if (lo == hi)
        return lo;
    if (random_detail::source != nullptr)
        return random_detail::FromSource(lo, hi);
    int64_t span = static_cast<int64_t>(hi) - lo + 1;
    if (span <= UINT32_MAX)
        return static_cast<int>(static_cast<uint32_t>(lo)
                                + static_cast<uint32_t>(RandomRawDraw()) % static_cast<uint32_t>(span));
    return static_cast<int>(lo + RandomRawDraw() % span);
}

} // namespace zep
