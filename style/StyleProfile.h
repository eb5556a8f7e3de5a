#pragma once

#include "style/StyleData.h"

#include <array>
#include <cstdint>

namespace zep {

// Where a style lies between the wizard's pairs of words: 20 is the first word, 0 the second.
enum ProfileElement {
    kProfileHappy,       // "Happy" / "Sad"
    kProfileTraditional, // "Traditional" / "Modern"
    kProfileOrdinary,    // "Ordinaly" / "Artistic"
    kProfileActive,      // "Active" / "Inert"
    kProfileStable,      // "Stable" / "Chaotic"
    kProfileHumanLike,   // "Human like" / "Mechanical"
    kProfileSouth,       // "South" / "North"
    kProfileEastern,     // "Eastern" / "Western"
    kProfileFull,        // "Full" / "Solo": how many parts play
    kProfileDistortion,  // "Distortion" / "Natural"
    kProfileSolid,       // "Solid" / "Soft"
    kProfileElements,
};

inline constexpr int32_t kProfileLowest = 0;
inline constexpr int32_t kProfileHighest = 20;

using ProfileArray = std::array<int32_t, kProfileElements>;

// The wizard's sliders between its pages, or the profile of the current style once computed.
extern ProfileArray StyleProfile;

// Each element 0..20. Values without a row in their weight table, and voices outside the General
// MIDI programs (the extra voices 128 and up, or an off part), add nothing.
ProfileArray ProfileOf(const StyleData& style);

// StyleProfile := the profile of CurrentStyle.
void ComputeStyleProfile();

// The sum of the elements' absolute differences.
int32_t ProfileDistance(const ProfileArray& a, const ProfileArray& b);
// From StyleProfile to the target.
int32_t ProfileDistance(const ProfileArray& target);

} // namespace zep
