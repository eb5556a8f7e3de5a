#pragma once

#include "convert/smaf/SmafChunkData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// The option holds at most this many bytes, so a title keeps at most 251 with "ST:" and ",".
inline constexpr size_t kSmafOptionLimit = 255;

// "CNTI": what the file holds and how it may be copied, with an option text.
class SmafContentsInfoChunk : public SmafChunkData {
public:
    SmafContentsInfoChunk();
    // Five zero bytes and the option "ST:" + the title in code page 932 + ",".
    static SmafContentsInfoChunk ForTitle(std::string_view utf8Title);
    // The five bytes and the option of a read chunk.
    explicit SmafContentsInfoChunk(const SmafChunkData& chunk);

    // Writes the body from the fields.
    void WriteBody();
    // The title of an "ST:" option in UTF-8; false when the option holds none.
    bool Title(std::string& utf8Title) const;

    uint8_t contentsClass = 0;
    uint8_t contentsType = 0;
    uint8_t codeType = 0;
    uint8_t copyStatus = 0;
    uint8_t copyCounts = 0;
    std::vector<uint8_t> option;
};

} // namespace zep
