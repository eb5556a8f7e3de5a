#pragma once

#include <cstdint>

namespace zep {

// Every random choice of the program goes through here, so a composed tune can be reproduced from
// its seed. Each thread has a generator of its own, starting at state 1.

// A uniformly drawn integer between the smaller and the larger bound, both included. Equal bounds
// return at once without using up a draw; spans above 32,768 reach only their first 32,768 values.
int RandomBetween(int a, int b);

// Seeds the calling thread's generator.
void SeedRandom(uint32_t seed);

// Seeds the calling thread's generator with the current time in whole seconds since 1970.
void SeedRandomFromTime();

// One raw draw of 0..32767 from the calling thread's generator.
int RandomRawDraw();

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

} // namespace zep
