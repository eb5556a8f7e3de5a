/*
 * Repairs the two bounds of three parts' note ranges in place: each is clamped, then the pair is
 * put in order, then spread if too close.
 */
#include "style/PartRanges.h"

#include <algorithm>
#include <utility>

namespace zep {

namespace {
constexpr int32_t kLowestPlayable = 12;
constexpr int32_t kHighestPlayable = 127;
} // namespace

void RepairPartRanges(StyleData& style) {
    for (int part : {kPartMelody, kPartObligato, kPartDrumsSub}) {
        PartParams& params = style.partParams[part];
        int32_t lowest = std::clamp(params.lowestNote, kLowestPlayable, kHighestPlayable);
        int32_t highest = std::clamp(params.highestNote, kLowestPlayable, kHighestPlayable);
        if (highest < lowest)
            std::swap(lowest, highest);
        // At the top the pair slides down: 127 and 127 give highest min(129, 127) = 127, then
        // lowest 125.
        if (highest - lowest < kMinPartRange) {
            highest = std::min(lowest + kMinPartRange, kHighestPlayable);
            lowest = highest - kMinPartRange;
        }
        params.lowestNote = lowest;
        params.highestNote = highest;
    }
}

} // namespace zep
