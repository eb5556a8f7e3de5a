#pragma once

#include "support/SmfBytes.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace zep::test {

struct MarkerAt {
    int tick;
    std::string text;
};
struct NoteAt {
    int tick, note, length;
};

inline void AppendVarLen(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n-- > 0)
        out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

// Timed raw events into a chunk's events, in tick order, with End of Track at the end.
inline Bytes TimedEvents(std::vector<std::pair<int, Bytes>> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Bytes out;
    int at = 0;
    for (const auto& [tick, bytes] : events) {
        AppendVarLen(out, static_cast<uint32_t>(tick - at));
        out.insert(out.end(), bytes.begin(), bytes.end());
        at = tick;
    }
    out.insert(out.end(), kEndEvent.begin(), kEndEvent.end());
    return out;
}

inline Bytes MarkerEvent(const std::string& text) {
    Bytes out{0xFF, 0x06};
    AppendVarLen(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// A format-1 song: track 0 with the markers, track 1 with the notes on the channel, which also
// sets the program, and any extra raw events of track 1 at tick 0.
inline Bytes ChordSong(const std::vector<MarkerAt>& markers, const std::vector<NoteAt>& notes,
                       int division = 96, int channel = 1, const std::vector<Bytes>& extra = {}) {
    std::vector<std::pair<int, Bytes>> conductor;
    for (const MarkerAt& m : markers)
        conductor.emplace_back(m.tick, MarkerEvent(m.text));
    std::vector<std::pair<int, Bytes>> part;
    for (const Bytes& e : extra)
        part.emplace_back(0, e);
    part.emplace_back(0, Bytes{static_cast<uint8_t>(0xC0 | channel), 24});
    for (const NoteAt& n : notes) {
        part.emplace_back(n.tick,
                          Bytes{static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(n.note), 100});
        part.emplace_back(n.tick + n.length,
                          Bytes{static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(n.note), 0});
    }
    return Join(
        {SmfHeaderBytes(1, 2, division), TrackChunk(TimedEvents(conductor)), TrackChunk(TimedEvents(part))});
}

} // namespace zep::test
