#pragma once

#include <cstdint>

namespace zep {

// Triplet feel of a style: no triplets, some triplet groups, everything in triplets.
inline constexpr int32_t kTripletProhibit = 0;
inline constexpr int32_t kTripletSome = 1;
inline constexpr int32_t kTripletAll = 3;

// Note-length modes of a melody-type part.
inline constexpr int32_t kLengthShort = 1;
inline constexpr int32_t kLengthLongAndEven = 2;
inline constexpr int32_t kLengthLongDownBeat = 3;
inline constexpr int32_t kLengthMechanical = 4;
inline constexpr int32_t kLengthFractuation = 5;
inline constexpr int32_t kLengthLong = 6;
inline constexpr int32_t kLengthSlowFractuation = 7;
inline constexpr int32_t kLengthMixed = 8;
inline constexpr int32_t kLengthShortLong = 9;

} // namespace zep
