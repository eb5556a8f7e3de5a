#pragma once

#include "compose/shared/ComposerState.h"
#include "compose/shared/PartEventList.h"
#include "music/theory/ScaleString.h"

namespace zep {

// The second voice of every section from its melody, into the workspace's sectionSecondVoice.
void MakeSecondVoiceSections(ComposerState& state, int part);

// The second voice under melody note n: the melody mirrored around a moving reference (contrary
// motion) onto the next strong tone below, never more than an octave under the melody. Over
// melody rests the part's voicing 2 holds or echoes the last note for a while.
int SecondVoicePitch(VoiceState& voice, int part, int& reference, int melodyNote, const ScaleString& scale);

// The second voice's ending after the melody's ending `ending`, into out.
void AddSecondVoiceEnding(ComposerState& state, const PartEventList& ending, PartEventList& out, int last,
                          int part);

} // namespace zep
