#pragma once

#include "convert/smaf/SmafChunkData.h"
#include "convert/smaf/SmafContentsInfoChunk.h"
#include "convert/smaf/SmafCrc16.h"
#include "convert/smaf/SmafScoreTrack.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace zep {

class DataBuffer;

inline constexpr int kSmafMaxScoreTracks = 4;
inline constexpr size_t kSmafChecksumSize = 2;

// "MMMD": the whole file, its contents info, up to four score tracks and the checksum.
class SmafFileChunk : public SmafChunkData {
public:
    SmafFileChunk();

    // Writes "MMMD", the size of the body and the checksum, the body, then the checksum of all
    // that, into the image from its start. 0, with the image left empty, when it does not fit.
    int WriteFile(std::span<const uint8_t> fileBody, DataBuffer& image);

    int trackCount = 0;
    SmafContentsInfoChunk contentsInfo;
    std::array<std::unique_ptr<SmafScoreTrack>, kSmafMaxScoreTracks> tracks;
    std::array<uint8_t, kSmafChecksumSize> checksum{};
    SmafCrcTable crcTable{};
};

} // namespace zep
