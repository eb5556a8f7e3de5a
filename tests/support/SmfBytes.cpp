/*
 * Builds MIDI files byte by byte for tests and moves bytes to and from disk. A whole file is a
 * Join of SmfHeaderBytes and one TrackChunk for each track.
 */
#include "support/SmfBytes.h"

#include <fstream>
#include <iterator>

namespace zep::test {

// Each number takes two bytes, the high one first: a division of 480 becomes 0x01, 0xE0.
Bytes SmfHeaderBytes(int format, int trackCount, int division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            static_cast<uint8_t>(format >> 8),
            static_cast<uint8_t>(format),
            static_cast<uint8_t>(trackCount >> 8),
            static_cast<uint8_t>(trackCount),
            static_cast<uint8_t>(division >> 8),
            static_cast<uint8_t>(division)};
}

Bytes TrackChunk(const Bytes& events) {
    // Counts the events only, without the eight bytes in front of them: kEndEvent alone gives the
    // length bytes 0, 0, 0, 4.
    uint32_t length = static_cast<uint32_t>(events.size());
    Bytes chunk{'M',
                'T',
                'r',
                'k',
                static_cast<uint8_t>(length >> 24),
                static_cast<uint8_t>(length >> 16),
                static_cast<uint8_t>(length >> 8),
                static_cast<uint8_t>(length)};
    chunk.insert(chunk.end(), events.begin(), events.end());
    return chunk;
}

Bytes Join(std::initializer_list<Bytes> pieces) {
    Bytes joined;
    for (const Bytes& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

Bytes TextBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes WithMacBinary(const Bytes& file) {
    Bytes head(128, 0);
    // In a MacBinary head this byte is the length of the file name; the other 127 stay zero.
    head[1] = 8;
    head.insert(head.end(), file.begin(), file.end());
    return head;
}

void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace zep::test
