#pragma once

#include "compose/chords/PartEventList.h"

namespace zep {

// The part of a Convert-mode tune taken from the source tune's lines (SourceMelodyList,
// SourceSubMelodyList) rather than from composed sections, written into the workspace's melody.
// The section lists are cleared; returns 0.
int AssembleSourcePart(int part, PartEventListArray& sections);

} // namespace zep
