#pragma once

#include "music/midi/MidiF1Data.h"

#include <cstdint>
#include <vector>

namespace zep::bench {

// A large Standard MIDI File: about 80,000 events over 8 tracks, close to all the 327,680-byte file
// image holds (every event has its own status byte, so at least 4 bytes a note event). `part` divides
// the notes of each track, so that rows can show how a cost grows with the file.
MidiF1Data LargeSong(int part = 1);
int EventCount(const MidiF1Data& song);
std::vector<uint8_t> LargeFile(int part = 1);

} // namespace zep::bench
