#pragma once

#include <cstdint>
#include <functional>

namespace zep {

struct MidiEvent;

// Called on the timer thread before each event is sent, with its index and absolute tick.
using PlaybackEventCallback = std::function<void(int index, int64_t tick, const MidiEvent& event)>;
// Called once, on the playback's worker thread, when a playback ends by itself (or could not start);
// the result is not used. It must not touch widgets: it posts to the interface thread instead.
using PlaybackEndCallback = std::function<int()>;

} // namespace zep
