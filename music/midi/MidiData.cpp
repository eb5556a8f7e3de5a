#include "music/midi/MidiData.h"

#include <algorithm>

namespace zep {

int MidiData::LoadFile(const std::string& path) {
    int result = Load(path);
    cursor = 0;
    state = kTrackStateRaw;
    return result;
}

std::span<const uint8_t> MidiData::Image() const {
    return std::span<const uint8_t>(bytes).first(
        static_cast<size_t>(std::clamp(size, 0, static_cast<int>(bytes.size()))));
}

void MidiData::TakeImage(std::span<const uint8_t> source) {
    size_t length = std::min(source.size(), bytes.size());
    std::copy_n(source.begin(), length, bytes.begin());
    size = static_cast<int>(length);
    cursor = 0;
    state = kTrackStateRaw;
}

} // namespace zep
