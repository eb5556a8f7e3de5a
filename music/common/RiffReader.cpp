#include "music/common/RiffReader.h"

#include "music/common/ByteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace zep {

namespace {

constexpr size_t kChunkHeaderSize = 8;

// Reads as many of the bytes as the stream has at the offset; returns how many came.
size_t ReadAt(std::istream& in, uint64_t offset, std::span<uint8_t> out) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in)
        return 0;
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
}

bool IsId(std::span<const uint8_t> bytes, const char (&id)[5]) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), id, 4) == 0;
}

WaveFormatRecord ParseFormat(std::span<const uint8_t> bytes) {
    // Zero-filled first: a chunk of 16 bytes leaves the size of the extra bytes at 0.
    std::array<uint8_t, sizeof(WaveFormatRecord)> padded{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());
    ByteReader in(padded);
    WaveFormatRecord format{};
    format.formatTag = in.u16le();
    format.channels = in.u16le();
    format.samplesPerSecond = in.u32le();
    format.averageBytesPerSecond = in.u32le();
    format.blockAlign = in.u16le();
    format.bitsPerSample = in.u16le();
    format.extraSize = in.u16le();
    return format;
}

// Walks the chunks of a WAVE form of fileSize bytes, reading through readAt(offset, out), which
// returns how many bytes came.
template <typename ReadAt> int WalkWaveForm(uint64_t fileSize, ReadAt readAt, WaveLayout& layout) {
    layout = WaveLayout{};
    std::array<uint8_t, 12> head{};
    if (readAt(0, std::span<uint8_t>(head)) != head.size())
        return kRiffChunkNotFound;
    std::span<const uint8_t> headBytes(head);
    if (!IsId(headBytes, "RIFF") || !IsId(headBytes.subspan(8), "WAVE"))
        return kRiffChunkNotFound;

    bool haveData = false;
    // The form's own size is often wrong in files that were cut or written on the fly; the file's end
    // is what bounds the chunks.
    for (uint64_t at = head.size(); at + kChunkHeaderSize <= fileSize && !(layout.formatFound && haveData);) {
        std::array<uint8_t, kChunkHeaderSize> header{};
        if (readAt(at, std::span<uint8_t>(header)) != header.size())
            break;
        ByteReader reader(header);
        reader.skip(4);
        uint64_t size = reader.u32le();
        uint64_t body = at + kChunkHeaderSize;
        std::span<const uint8_t> id(header);
        if (!layout.formatFound && IsId(id, "fmt ")) {
            std::array<uint8_t, sizeof(WaveFormatRecord)> bytes{};
            size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, bytes.size()));
            if (readAt(body, std::span<uint8_t>(bytes).first(wanted)) != wanted)
                return kRiffCannotRead;
            layout.format = ParseFormat(std::span<const uint8_t>(bytes).first(wanted));
            layout.formatFound = true;
        } else if (!haveData && IsId(id, "data")) {
            layout.dataOffset = body;
            layout.dataSize = static_cast<uint32_t>(std::min(size, fileSize - body));
            haveData = true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return layout.formatFound && haveData ? 0 : kRiffChunkNotFound;
}

} // namespace

int ReadWaveLayout(std::istream& in, WaveLayout& layout) {
    layout = WaveLayout{};
    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    if (end < 0)
        return kRiffChunkNotFound;
    const int result = WalkWaveForm(
        static_cast<uint64_t>(end),
        [&in](uint64_t offset, std::span<uint8_t> out) { return ReadAt(in, offset, out); }, layout);
    in.clear();
    return result;
}

int ReadWaveLayout(std::span<const uint8_t> image, WaveLayout& layout) {
    return WalkWaveForm(
        image.size(),
        [image](uint64_t offset, std::span<uint8_t> out) -> size_t {
            if (offset >= image.size())
                return 0;
            const size_t count = std::min<size_t>(out.size(), image.size() - static_cast<size_t>(offset));
            std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
            return count;
        },
        layout);
}

} // namespace zep
