#pragma once

#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "support/TrackRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace zep::test {

// The rows of a notes song after it was written as a file and read back; the song is left alone.
// Rows come sorted inside each tick, since the writer puts every tick in playing order.
std::vector<TrackRow> RowsReadBack(const MidiF0Data& song);
std::vector<std::vector<TrackRow>> RowsReadBack(const MidiF1Data& song);
std::vector<TrackRow> SortedRows(const MidiTrackData& track);

// Success when the file written from the song holds exactly the song's events.
::testing::AssertionResult ReadsBackTheSame(const MidiF0Data& song);
::testing::AssertionResult ReadsBackTheSame(const MidiF1Data& song);

} // namespace zep::test
