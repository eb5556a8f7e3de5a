/*
 * Picks the most played key from a caller's list by counting the notes of each in turn.
 */
#include "music/midi/MidiTrackData.h"

#include <algorithm>

namespace zep {

int MidiTrackData::MostUsedDrumKey(std::span<const int> keys) const {
    if (keys.empty())
        return 0;
    if (!RequireState(kTrackStateNotes))
        return keys.front();
    int best = keys.front();
    // Starting below 0 lets the first key win even when no note plays it.
    int bestCount = -1;
    for (int key : keys) {
        int count = static_cast<int>(std::count_if(events_.begin(), events_.end(), [key](const auto& event) {
            return event.type == kEventNote && event.note == key;
        }));
        if (count > bestCount) {
            best = key;
            bestCount = count;
        }
    }
    return best;
}

} // namespace zep
