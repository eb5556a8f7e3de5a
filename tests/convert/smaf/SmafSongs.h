#pragma once

#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "support/HexBytes.h"
#include "tests/convert/mobile/MobileRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zep::test {

// A song of the voices, each used, at 96 ticks a quarter.
MobileData SongOfVoices(const std::vector<MobileChanelData>& voices, const std::string& title = "Untitled");
// A melody voice: kind mark 0, the program, volume 100, then the notes (tick, note, duration) and an
// end 96 ticks after the last note starts.
MobileChanelData MelodyVoice(int program, const std::vector<TrackRow>& notes);
// The image of a song written as a file of the content type.
std::vector<uint8_t> SmafFileOf(const MobileData& song, int contentType);
std::vector<uint8_t> ImageOf(const SmafData& smaf);

} // namespace zep::test
