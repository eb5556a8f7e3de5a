#include "music/midi/EventText.h"

#include <algorithm>

namespace zep {

std::string EventText(const MusicEvent& event) {
    size_t length = static_cast<size_t>(std::clamp(event.dataLength, 0, static_cast<int>(event.data.size())));
    // Past the bytes held the data reads as zeros, so the text ends there at the latest.
    std::span<const uint8_t> held = event.data.Held();
    held = held.first(std::min(length, held.size()));
    return std::string(held.begin(), std::find(held.begin(), held.end(), 0));
}

void SetEventData(MusicEvent& event, std::string_view bytes) {
    if (bytes.size() + 1 > event.data.size())
        event.ResizeData(static_cast<int>(bytes.size()) + 1);
    event.data.Write(0, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    event.data[bytes.size()] = 0;
    event.dataLength = static_cast<int>(bytes.size());
}

} // namespace zep
