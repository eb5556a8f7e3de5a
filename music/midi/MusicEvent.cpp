/*
 * Makes events and copies them with their data bytes, the copied length cut to what the source
 * buffer holds.
 */
#include "music/midi/MusicEvent.h"

#include <algorithm>

namespace zep {

MusicEvent MusicEvent::WithDelta(int delta) {
    MusicEvent event;
    event.delta = delta;
    return event;
}

void MusicEvent::ResizeData(int n) {
    data.Reset(static_cast<size_t>(std::max(n, 0)));
}

void MusicEvent::CopyFrom(const MusicEvent& source) {
    if (this == &source)
        return;
    delta = source.delta;
    int length = std::clamp(source.dataLength, 0, static_cast<int>(source.data.size()));
    // Short data gets a buffer of at least kEventDataSize bytes; a larger one already there is
    // kept, so its size can exceed dataLength.
    if (length >= kEventDataSize)
        ResizeData(length);
    else if (data.size() < kEventDataSize)
        ResizeData(kEventDataSize);
    data.WriteFrom(source.data, static_cast<size_t>(length));
    dataLength = length;
    type = source.type;
    note = source.note;
    duration = source.duration;
    velocity = source.velocity;
    subType = source.subType;
    value = source.value;
}

} // namespace zep
