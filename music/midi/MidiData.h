#pragma once

#include "music/common/DataBuffer.h"
#include "music/midi/MidiTrackData.h"

#include <cstdint>
#include <span>
#include <string>

namespace zep {

// The head shared by the format-0 and format-1 songs. The image holds the whole file while the
// song is raw; state follows the track states (raw, on/off, notes).
class MidiData : public DataBuffer {
public:
    // Reads the file into the image; the song is raw after.
    int LoadFile(const std::string& path);
    // The bytes the image holds.
    std::span<const uint8_t> Image() const;
    // Copies the bytes into the image; the song is raw after. Bytes beyond the image's capacity are
    // refused whole with "data size is too large!", leaving the image empty.
    void TakeImage(std::span<const uint8_t> source);

    int division = 0; // ticks per quarter note
    int state = kTrackStateRaw;
    // numerator * 256 + denominator; 0 takes the time signature from the track.
    int timeSignatureCode = 0;
};

} // namespace zep
