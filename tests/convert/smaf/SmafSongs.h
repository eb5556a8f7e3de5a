#pragma once

#include "convert/mobile/MobileData.h"
#include "convert/smaf/SmafData.h"
#include "support/HexBytes.h"
#include "tests/convert/mobile/MobileRows.h"

#include <cstdint>
#include <initializer_list>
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

// A chunk: the three letters and the last tag byte, the body's size and the body.
std::vector<uint8_t> SmafChunk(const std::string& letters, uint8_t last, const std::vector<uint8_t>& body);
std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts);
// "MMMD" around the chunks, with its checksum.
std::vector<uint8_t> SmafFileOfChunks(const std::vector<uint8_t>& chunks);

} // namespace zep::test
