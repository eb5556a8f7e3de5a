#pragma once

#include "convert/mfi/MFiInfo.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zep {

// The info chunks of an MFM file, one slot per tag in the order they are written.
class MFMInfo {
public:
    static constexpr std::array<std::string_view, 4> kTags = {"copy", "supt", "note", "ainf"};

    // The chunks every written file has; "copy" stays empty.
    void Build();
    // Writes the present chunks in slot order into the image; returns their total.
    int Write();
    // Reads the chunks of the info area; returns the bytes taken.
    int Read(std::span<const uint8_t> area, MFiNotices& notices);
    // Null when there is no such chunk.
    const MFiInfoChunk* Chunk(std::string_view tag) const;
    void SetChunk(std::string_view tag, std::string_view bytes);

    std::array<std::unique_ptr<MFiInfoChunk>, kTags.size()> chunks;
    int total = 0;
    std::vector<uint8_t> image;
};

} // namespace zep
