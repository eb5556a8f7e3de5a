#pragma once

#include "music/common/FileHelpers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zep {

// The byte image of a file, holding what was read or written, at most kFileImageCapacity bytes; the
// format code working on it keeps size and cursor.
class DataBuffer {
public:
    DataBuffer() = default;

    int Load(const std::string& path);
    int Save(const std::string& path) const;
    // 1 when the image fits the limit; otherwise shows the message and returns 0.
    int CheckSizeLimit(int limit, const std::string& message) const;

    int size = 0;
    int cursor = 0;
    std::vector<uint8_t> bytes;
};

} // namespace zep
