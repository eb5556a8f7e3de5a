#pragma once

#include "convert/mfi/MFiTrack.h"
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "support/HexBytes.h"
#include "support/TrackRows.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zep::test {

// A mobile song of one voice per row list; the voices take the kinds given (melody when none).
MobileData MobileSongOf(const std::vector<std::vector<TrackRow>>& voices, const std::vector<int>& kinds = {});
// The same as a many-voice song, each voice on the channel given.
MultiMobileTrackData MultiSongOf(const std::vector<std::vector<TrackRow>>& voices,
                                 const std::vector<int>& channels, const std::vector<int>& kinds = {});

// One voice: tempo 500,000, kind mark 0, program 0, volume 100, note 60 of 96 ticks velocity 100, end
// 96 ticks later, at 96 ticks per quarter note.
MobileData ReferenceSong();

// The events of one track after encoding, without the chunk header and the closing end event.
std::string EncodedEvents(MFiTrack& track);
// A track chunk of the event bytes.
std::vector<uint8_t> TrackChunk(const std::string& eventsHex);

// A whole file: magic, header and info lengths worked out, the info chunks and track chunks given.
std::vector<uint8_t> FileBytes(const std::string& magic, int trackCountByte, const std::string& infoHex,
                               const std::vector<std::vector<uint8_t>>& trackChunks);
// An info chunk of a text.
std::string InfoChunk(const std::string& tag, const std::string& data);

} // namespace zep::test
