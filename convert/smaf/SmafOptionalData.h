#pragma once

#include "convert/smaf/SmafChunkData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zep {

inline constexpr size_t kSmafItemDataLimit = 257;
inline constexpr size_t kSmafOptionalSlots = 16;

// One item of a data chunk: a two-letter tag, a 2-byte length and the data. Its body holds the item
// as written.
class SmafDataItem : public SmafChunkData {
public:
    // At most kSmafItemDataLimit bytes of the data are kept.
    SmafDataItem(std::string_view letters, std::span<const uint8_t> bytes);
    // A text item: the UTF-8 text in code page 932, cut between characters to fit.
    static SmafDataItem Text(std::string_view letters, std::string_view utf8);

    void Write();

    std::array<char, 2> itemTag{};
    std::vector<uint8_t> data;
};

// "Dch" and a code byte: a row of items.
class SmafDataChunk : public SmafChunkData {
public:
    explicit SmafDataChunk(uint8_t code);

    // Keeps at most kSmafOptionalSlots items; one more shows the chunk fault and is left out.
    void Add(SmafDataItem item);
    void Write();

    std::vector<SmafDataItem> items;
};

// "OPDA": a row of data chunks.
class SmafOptionalData : public SmafChunkData {
public:
    SmafOptionalData();

    // Keeps at most kSmafOptionalSlots data chunks, as Add of a data chunk does its items.
    void Add(SmafDataChunk chunk);
    // Writes every data chunk with its items, then the body of them all.
    void Write();

    std::vector<SmafDataChunk> dataChunks;
};

} // namespace zep
