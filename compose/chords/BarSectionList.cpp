/*
 * Flattens the section chord lists into one row of bar markers, each a length with a
 * four-character tag. The row is cleared first and then filled in playing order, so the section
 * order must be ready beforehand. The tag buffer outlives the loop: the closing bars repeat
 * whatever tag the last chord left in it.
 */
#include "compose/chords/BarSectionList.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <string_view>

namespace zep {

namespace {

constexpr int kClosingBars = 2;

int ClosingBarTicks() {
    // The closing bars of every meter but 4/4 are three beats long, 7/8 included.
    return CurrentStyle.meter == 0 ? 384 : 288;
}

} // namespace

void BuildBarSectionList(const PartEventListArray& sectionChords) {
    PartEventList& bars = Workspace.barSections;
    bars.Clear();
    char marker[4] = {0, 'X', 'X', 'X'};
    int orderCount = std::clamp(Workspace.sectionOrderCount, 0, kSectionOrderLimit);
    for (int k = 0; k < orderCount; ++k) {
        int section = Workspace.sectionOrder[static_cast<size_t>(k)];
        if (section < 1 || section > kMaxSections) {
            ShowNumberedError(0);
            continue;
        }
        const PartEventList& chords = sectionChords[static_cast<size_t>(section - 1)];
        int last = -1;
        for (int j = 0; j < chords.Count(); ++j)
            if (chords[j].kind == kPartEventChord)
                last = j;
        // Section 2 with three chords gives BXXX, BXXX, BEXX. Without a chord, last stays -1 and
        // nothing is added.
        for (int j = 0; j <= last; ++j) {
            if (chords[j].kind != kPartEventChord)
                continue;
            marker[0] = static_cast<char>('A' + section - 1);
            marker[1] = j == last ? 'E' : 'X';
            bars.AddBarMarker(chords[j].length, std::string_view(marker, 4));
        }
    }
    if (AppMode.load() == kModeConvert)
        return;
    // The length 4 is given because the buffer has no end zero, and its first byte is still 0 if
    // no chord was added.
    for (int k = 0; k < kClosingBars; ++k)
        bars.AddBarMarker(ClosingBarTicks(), std::string_view(marker, 4));
}

} // namespace zep
