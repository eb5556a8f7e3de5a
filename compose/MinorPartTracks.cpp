#include "compose/MinorPartTracks.h"

namespace zep {

// The writers of these parts are not in the program yet: the tune plays as with the parts off (the
// composed second voice is left unrendered in the workspace).
void AddSecondVoiceTrack(PartTrackArray& /*tracks*/) {}
void AddObligatoTrack(PartTrackArray& /*tracks*/) {}
void AddEnvironmentTrack(PartTrackArray& /*tracks*/) {}

} // namespace zep
