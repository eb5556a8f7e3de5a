#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zep {

class MidiF0Data;

// The format of a Standard MIDI File image: 0 or 1, -1 for another format or no "MThd" header at
// the start or behind a 128-byte MacBinary head. A MacBinary head is removed from the bytes and
// from the size.
int DetectSmfFormat(std::span<uint8_t> bytes, int& size);

// Turns the image in the bytes into the wanted format (0 or 1) in place. 1 when the bytes hold the
// wanted format after; 0 with the bytes as they were when the image could not be read or written.
int ConvertSmfFormat(std::span<uint8_t> bytes, int& size, int wanted);

// Turns an image of either format into format 0 in place, through a format-1 song (which gains a
// master volume of 127 when it has none). 1, or 0 with the bytes as they were.
int ConvertSmfBytesToFormat0(std::span<uint8_t> bytes, int& length);
// The same for a format-1 image into a vector of its own. `readBack`, when given, receives the song
// that MidiF0Data::FromBytes of the format-0 image gives, in on/off form, without reading it. 1, or
// 0 with the vector left empty.
int ConvertFormat1ToFormat0(std::span<const uint8_t> image, std::vector<uint8_t>& format0,
                            MidiF0Data* readBack = nullptr);

} // namespace zep
