#pragma once

#include "compose/shared/PartEventList.h"

namespace zep {

// Rebuilds the workspace's bar list: one entry for every chord of the tune in playing order, marked
// with its section letter and 'E' on a section's last chord, then (outside Convert mode) two closing
// bars. A section number outside the sections shows message 0 and is skipped.
void BuildBarSectionList(const PartEventListArray& sectionChords);

} // namespace zep
