#pragma once

#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "support/TrackRows.h"

#include <map>
#include <set>
#include <vector>

namespace zep::test {

// The channels each track of the song uses, in track order (none for the conductor).
std::vector<std::set<int>> TrackChannels(const MidiF1Data& song);
// The note rows of the song gathered by channel, each channel's in track order.
std::map<int, std::vector<TrackRow>> NotesByChannel(const MidiF1Data& song);
// A song of one notes track holding the rows in tick order (rows of one tick keep their order),
// ended at `end`, or where the last note ends when `end` is negative.
MidiF0Data NotesSong(std::vector<TrackRow> rows, int division, int64_t end = -1);

} // namespace zep::test
