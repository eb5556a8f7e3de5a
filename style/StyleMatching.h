#pragma once

#include "style/StyleProfile.h"

#include <cstdint>
#include <span>

namespace zep {

// Turning a wanted profile into a style. Everything works on CurrentStyle and StyleProfile, which
// the searches overwrite trial by trial; the caller shows the wait cursor while they run.

// Takes StyleProfile as the target: makes the nearest table style current, fits its options to the
// target and leaves the profile of the result in StyleProfile.
void MatchStyleToProfile();

// Makes current the table record nearest to the target: the "Full" element decides, the distance
// over all elements breaks its ties, and a coin breaks a tie of both. Every record is a candidate.
void LoadNearestStyle(const ProfileArray& target);

// The option and voice searches on CurrentStyle, then new mixer levels.
void MatchStyleOptions(const ProfileArray& target);

// Sets field (a field of CurrentStyle) to the candidate, tried in order, whose profile lies nearest
// to the target; each tie with the best so far goes to the later candidate on a coin. Without
// candidates the field keeps its value.
void NearestOptionValue(const ProfileArray& target, std::span<const int32_t> candidates, int32_t& field);

// The voice searches of the Melody, Obligato, Harmony(Main), Harmony(Sub) and Bass, in that order,
// over the General MIDI programs (the Bass's up to 111). A part that shared the Melody's voice takes
// its new one instead of a search of its own.
void MatchPartVoices(const ProfileArray& target);

// New volume, chorus, reverb and brightness for parts 1, 2, 3, 4, 5 and 9, and a new volume for 7.
void DrawWizardMixerLevels();

} // namespace zep
