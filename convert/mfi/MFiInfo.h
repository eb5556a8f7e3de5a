#pragma once

#include "convert/mfi/MFiMessages.h"
#include "convert/mfi/MFiModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

inline constexpr int kMFiInfoDataSize = 256;
inline constexpr int kMFiInfoChunkHeader = 6; // tag and length

// One info chunk: a tag of four letters and up to 256 bytes of data.
struct MFiInfoChunk {
    std::string tag;
    std::array<uint8_t, kMFiInfoDataSize> data{};
    int dataLength = 0;

    std::string_view Bytes() const {
        return {reinterpret_cast<const char*>(data.data()), static_cast<size_t>(dataLength)};
    }
};

// Walks the info chunks of an info area, handing each tag and its data (at most 256 bytes) to take;
// a chunk cut short or bytes left over show the fault text. Returns the bytes taken.
int ReadInfoChunks(std::span<const uint8_t> area, MFiNotices& notices, const std::string& fault,
                   const std::function<void(std::string_view tag, std::string_view data)>& take);

// The info chunks of a file, one slot per known tag.
class MFiInfo {
public:
    static constexpr std::array<std::string_view, 10> kTags = {"titl", "sorc", "vers", "code", "date",
                                                               "copy", "prot", "note", "exst", "supt"};

    MFiInfo() = default;
    explicit MFiInfo(MFiModel fileModel) : model(fileModel) {}

    // The chunks the model writes; title and copyright are UTF-8 and go in as code page 932.
    void Build(const std::string& title, const std::string& copyright, uint8_t source);
    // Writes the chunks in the model's order into the image; returns their total.
    int Write();
    // Reads the chunks of the info area; returns the bytes taken.
    int Read(std::span<const uint8_t> area, MFiNotices& notices);

    // Null when the file has no such chunk.
    const MFiInfoChunk* Chunk(std::string_view tag) const;
    void SetChunk(std::string_view tag, std::string_view bytes);

    std::array<std::unique_ptr<MFiInfoChunk>, kTags.size()> chunks;
    int total = 0;
    std::vector<uint8_t> image;
    MFiModel model = 0;
};

} // namespace zep
