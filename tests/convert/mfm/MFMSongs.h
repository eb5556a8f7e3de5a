#pragma once

#include "convert/mfm/MFMData.h"
#include "convert/mobile/MobileData.h"
#include "support/TrackRows.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zep::test {

// A song at 48 ticks per quarter note of voices on the channels given (the drum channel 9 a drum
// voice).
MobileData MFMSongOf(const std::vector<std::pair<int, std::vector<TrackRow>>>& voices);
// The song written as a file.
std::vector<uint8_t> MFMFileOf(const MobileData& song);
// The song a file reads as.
MobileData MFMSongRead(const std::vector<uint8_t>& bytes);
// The event bytes of a written track, between its header and its end of track.
std::string MFMTrackEvents(const std::vector<uint8_t>& file, int track);

} // namespace zep::test
