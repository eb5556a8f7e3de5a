#pragma once

#include "editors/common/OptionList.h"

namespace zep {

// The accompaniment patterns a style can choose from, in the order the pattern chooser lists them.
const OptionList& HarmonyPatterns();
const OptionList& RhythmPatterns();
const OptionList& BassPatterns();
const OptionList& ObligatoKinds();
const OptionList& DrumsSubKinds();
// The octave shift of a part: 0, one or two octaves down, one up.
const OptionList& OctaveShifts();

} // namespace zep
