#include "music/common/Random.h"

#include "platform/Platform.h"

#include <algorithm>

namespace zep {

namespace {
thread_local uint32_t state = 1;
thread_local ScopedRandomSource::Source source = nullptr;
thread_local void* sourceContext = nullptr;
} // namespace

ScopedRandomSource::ScopedRandomSource(Source newSource, void* context)
    : previousSource_(source), previousContext_(sourceContext) {
    source = newSource;
    sourceContext = context;
}

ScopedRandomSource::~ScopedRandomSource() {
    source = previousSource_;
    sourceContext = previousContext_;
}

int RandomRawDraw() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) {
    state = seed;
}

void SeedRandomFromTime() {
    SeedRandom(static_cast<uint32_t>(CurrentPlatform().clock->UnixSeconds()));
}

int RandomBetween(int a, int b) {
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    if (lo == hi)
        return lo;
    if (source)
        return std::clamp(source(sourceContext, lo, hi), lo, hi);
    int64_t span = static_cast<int64_t>(hi) - lo + 1;
    return static_cast<int>(lo + RandomRawDraw() % span);
}

} // namespace zep
