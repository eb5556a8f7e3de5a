#pragma once

#include <cstdint>

namespace zep {

class MobileData;
class MultiMobileTrackData;

// The automatic voice limits of the ringtone conversions, by the output type's polyphony. A type
// without one shows the general error and leaves no voice used.

// Keeps voices in order while their summed polyphony (the distinct keys of the drums) fits; a later,
// smaller voice may still fit after a larger one was dropped.
void LimitVoicesByPolyphony(MultiMobileTrackData& song, int32_t type);
// Keeps the first used voices up to the limit.
void LimitVoicesToFirst(MobileData& song, int32_t type);

// The same with the limit given.
void LimitVoicesByPolyphonyTo(MultiMobileTrackData& song, int limit);
void LimitVoicesToFirstTo(MobileData& song, int limit);

} // namespace zep
