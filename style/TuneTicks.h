#pragma once

namespace zep {

// The tune's time: every composed part, the chord list and the written file count 96 ticks a quarter.
inline constexpr int kQuarterTicks = 96;
inline constexpr int kEighthTicks = kQuarterTicks / 2;
inline constexpr int kSixteenthTicks = kQuarterTicks / 4;
// A bar of 4/4.
inline constexpr int kBarTicks = 4 * kQuarterTicks;

} // namespace zep
