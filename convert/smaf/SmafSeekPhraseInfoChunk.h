#pragma once

#include "convert/smaf/SmafChunkData.h"

#include <cstdint>

namespace zep {

inline constexpr size_t kSmafSeekPhraseInfoSize = 16;

// "MspI": where play starts and stops, as byte offsets into the sequence data.
class SmafSeekPhraseInfoChunk : public SmafChunkData {
public:
    SmafSeekPhraseInfoChunk();
    // The points of a body that holds them ("st:" first, "sp:" at byte 8).
    explicit SmafSeekPhraseInfoChunk(const SmafChunkData& chunk);

    // Sets the points and writes the body: "st:", start, ",", "sp:", stop, ",".
    void Fill(uint32_t start, uint32_t stop);

    uint32_t startPoint = 0;
    uint32_t stopPoint = 0;
};

} // namespace zep
