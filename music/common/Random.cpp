/*
 * Seeds the calling thread's generator and lets a scope replace it with a forced source.
 */
#include "music/common/Random.h"

#include "platform/Platform.h"

#include <algorithm>

namespace zep {

using random_detail::source;
using random_detail::sourceContext;

ScopedRandomSource::ScopedRandomSource(Source newSource, void* context)
    : previousSource_(source), previousContext_(sourceContext) {
    // These variables are per thread, so nested scopes must end on their own thread in reverse
    // order for each to restore its predecessor.
    source = newSource;
    sourceContext = context;
}

ScopedRandomSource::~ScopedRandomSource() {
    source = previousSource_;
    sourceContext = previousContext_;
}

int random_detail::FromSource(int lo, int hi) {
    return std::clamp(source(sourceContext, lo, hi), lo, hi);
}

void SeedRandom(uint32_t seed) {
    random_detail::state = seed;
}

void SeedRandomFromTime() {
    SeedRandom(static_cast<uint32_t>(CurrentPlatform().clock->UnixSeconds()));
}

} // namespace zep
