/*
 * Moves a whole file between disk and the vector, keeping size in step on loading.
 */
#include "music/common/DataBuffer.h"

#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

int DataBuffer::Load(const std::string& path) {
    // The reader takes its limit from the span, so the vector needs full capacity first.
    bytes.resize(kFileImageCapacity);
    int result = ReadFileToBuffer(path, bytes, size);
    bytes.resize(static_cast<size_t>(std::max(size, 0)));
    bytes.shrink_to_fit();
    return result;
}

int DataBuffer::Save(const std::string& path) const {
    // Callers can change size directly; the clamp keeps the span inside the vector.
    int length = std::clamp(size, 0, static_cast<int>(bytes.size()));
    return WriteBufferToFile(path, std::span<const uint8_t>(bytes.data(), length));
}

int DataBuffer::CheckSizeLimit(int limit, const std::string& message) const {
    if (size <= limit)
        return 1;
    ShowMessage(message);
    return 0;
}

} // namespace zep
