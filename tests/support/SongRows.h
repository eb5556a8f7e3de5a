#pragma once

#include "music/MidiF1Data.h"
#include "support/TrackRows.h"

#include <map>
#include <set>
#include <vector>

namespace zep::test {

// The channels each track of the song uses, in track order (none for the conductor).
std::vector<std::set<int>> TrackChannels(const MidiF1Data& song);
// The note rows of the song gathered by channel, each channel's in track order.
std::map<int, std::vector<TrackRow>> NotesByChannel(const MidiF1Data& song);

} // namespace zep::test
