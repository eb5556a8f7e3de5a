#pragma once

#include "compose/shared/PartEventList.h"
#include "compose/shared/PartTrack.h"

#include <cstdint>

namespace zep {

// The track of a melody-type part: the melody, the Obligato, Drums(Sub) and the second voice.
class MelodicPartTrack : public PartTrack {
public:
    explicit MelodicPartTrack(int trackState) : PartTrack(trackState) {}
};

// The programs chosen at the last rendering of the melody and of the Obligato; the second voice
// plays the melody's, so a voice group sounds the same in both.
struct PartPrograms {
    int32_t melody = 0;
    int32_t obligato = 0;
};
extern PartPrograms RenderedPrograms;

// Writes the part list of channel 1, 4, 5 or 6 into the empty track: the channel's set-up, then every
// note 3 ticks shorter than its slot, ornamented by the melody's ornament code; then closes the track,
// runs the part's effect pass and empties the list. Any other channel shows message 40 and gets its
// notes without a set-up.
void RenderPartTrack(PartEventList& list, MidiTrackData& track, int channel);

} // namespace zep
