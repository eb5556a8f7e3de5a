#include "music/midi/EventText.h"

#include <algorithm>

namespace zep {

std::string EventText(const MusicEvent& event) {
    size_t length = static_cast<size_t>(std::clamp(event.dataLength, 0, static_cast<int>(event.data.size())));
    auto end = std::find(event.data.begin(), event.data.begin() + length, 0);
    return std::string(event.data.begin(), end);
}

void SetEventData(MusicEvent& event, std::string_view bytes) {
    if (bytes.size() + 1 > event.data.size())
        event.ResizeData(static_cast<int>(bytes.size()) + 1);
    std::copy(bytes.begin(), bytes.end(), event.data.begin());
    event.data[bytes.size()] = 0;
    event.dataLength = static_cast<int>(bytes.size());
}

} // namespace zep
