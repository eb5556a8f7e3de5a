#pragma once

#include "convert/smaf/SmafChunkData.h"
#include "convert/smaf/SmafContentsInfoChunk.h"
#include "convert/smaf/SmafCrc16.h"
#include "convert/smaf/SmafScoreTrack.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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
    // Reads "MMMD" at the start of the bytes: its body, the checksum at its end, and its first
    // "CNTI" into the contents info. Its other chunks come back in their order. False, with the
    // refusal noticed, when the bytes are no SMAF file.
    bool ReadBody(std::span<const uint8_t> bytes, std::vector<SmafChunkData>& chunks,
                  SmafReadNotices& notices);

    int trackCount = 0;
    SmafContentsInfoChunk contentsInfo;
    bool hasContentsInfo = false;
    std::array<std::unique_ptr<SmafScoreTrack>, kSmafMaxScoreTracks> tracks;
    std::array<uint8_t, kSmafChecksumSize> checksum{};
    SmafCrcTable crcTable{};
};

} // namespace zep
