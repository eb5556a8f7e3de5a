#pragma once

#include "compose/shared/ComposerState.h"
#include "compose/shared/PartEventList.h"
#include "compose/shared/PartTrack.h"

#include <cstdint>

namespace zep {

// The melody generator's line for another melody-type part, with that part's own parameters: its
// sections, the part assembled in playing order (which notes the key-change positions in out) and
// its ending, into out. A stop request ends the sections early; what was made is kept, and the
// tune's own stop check follows the rendering.
void ComposeMelodicPartLine(ComposerState& state, int part, PartEventList& out);

// The melody's "Unstable" ornament is off while one lives: its figures suit the melody alone, and
// every melody-type part is rendered with the melody's ornament.
class UnstableOrnamentPause {
public:
    UnstableOrnamentPause();
    ~UnstableOrnamentPause();
    UnstableOrnamentPause(const UnstableOrnamentPause&) = delete;
    UnstableOrnamentPause& operator=(const UnstableOrnamentPause&) = delete;

private:
    bool paused_ = false;
};

// Renders the list (which is emptied) into a new track on the part's channel, moves it by the
// part's octave shift and appends it.
void AppendMelodicPartTrack(PartEventList& list, int part, PartTrackArray& tracks);

} // namespace zep
