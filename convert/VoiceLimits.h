#pragma once

#include <climits>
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

// What a writer plays of the voices it is given: drum voices or none, and at most so many melody
// voices.
struct VoiceRoom {
    bool drums = true;
    int melodyVoices = INT_MAX;
};

// The same with the limit given. The first used voices that the room takes are kept.
void LimitVoicesByPolyphonyTo(MultiMobileTrackData& song, int limit);
void LimitVoicesToFirstTo(MobileData& song, int limit, VoiceRoom room = {});

} // namespace zep
