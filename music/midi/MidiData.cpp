#include "music/midi/MidiData.h"

#include "music/common/Messages.h"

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
    cursor = 0;
    state = kTrackStateRaw;
    // A song cut short would be read and written back without the rest of its tracks.
    if (source.size() > static_cast<size_t>(kFileImageCapacity)) {
        ShowErrorCode(kErrorDataTooLarge);
        bytes.clear();
        size = 0;
        return;
    }
    bytes.assign(source.begin(), source.end());
    size = static_cast<int>(source.size());
}

} // namespace zep
