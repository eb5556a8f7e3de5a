#pragma once

#include "compose/shared/PartEventList.h"

namespace zep {

// The tune's key changes on a part list, from the list positions the plan holds (0: none). With
// moveChords the workspace's chord list moves with it; the melody does that once a tune, every
// later part only moves its own notes and chord events.
void ApplyKeyChangeSteps(PartEventList& list, bool moveChords);

} // namespace zep
