#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace zep::test {

using Bytes = std::vector<uint8_t>;

// Delta 0 and End of Track.
inline const Bytes kEndEvent{0x00, 0xFF, 0x2F, 0x00};
// Delta 0 and a master volume of 127.
inline const Bytes kFullVolumeEvent{0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7};

// "MThd", length 6, format, track count, division.
Bytes SmfHeaderBytes(int format, int trackCount, int division);
// "MTrk", the length of the events, the events.
Bytes TrackChunk(const Bytes& events);
// The pieces one after another.
Bytes Join(std::initializer_list<Bytes> pieces);
// The bytes of a text.
Bytes TextBytes(const std::string& text);
// A 128-byte MacBinary head in front of the file.
Bytes WithMacBinary(const Bytes& file);
void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
Bytes ReadBytes(const std::filesystem::path& path);

} // namespace zep::test
