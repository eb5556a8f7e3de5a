#pragma once

#include "music/midi/MidiTrackData.h"
#include "music/midi/MobileMetaCode.h"
#include "music/midi/MusicEvent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zep {

// The most events a voice or a merged list of the mobile song holds.
inline constexpr int kMaxMobileEvents = 163840;
// The MIDI channels a song plays on; the player takes one for each voice.
inline constexpr int kPlayerChannels = 16;

inline bool IsPlayerChannel(int channel) {
    return channel >= 0 && channel < kPlayerChannels;
}

bool IsMobileMeta(const MusicEvent& event, int code);
bool IsMobileNote(const MusicEvent& event);
MusicEvent MobileMeta(int delta, int code, int value);
MusicEvent MobileNote(int delta, int note, int duration, int velocity);

// Removes the events the test picks from a delta-timed list, each one's delta passing to the event
// after it; returns how many went.
template <class Event, class Pick> int RemoveEventsWhere(std::vector<Event>& events, Pick pick) {
    size_t kept = 0;
    int64_t carried = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        if (pick(events[i])) {
            carried += events[i].delta;
            continue;
        }
        if (carried != 0)
            events[i].delta = ToDelta(events[i].delta + carried);
        carried = 0;
        if (kept != i)
            events[kept] = std::move(events[i]);
        ++kept;
    }
    int removed = static_cast<int>(events.size() - kept);
    events.resize(kept);
    return removed;
}

// Puts the event at the index with mode kInsertInFront, else one place after it.
template <class Event> void InsertEventInto(std::vector<Event>& events, int at, int mode, Event event) {
    int place = std::clamp(mode == kInsertInFront ? at : at + 1, 0, static_cast<int>(events.size()));
    events.insert(events.begin() + place, std::move(event));
}

// Removes one event, its delta passing to the event after it.
template <class Event> void RemoveEventAt(std::vector<Event>& events, int index) {
    if (index < 0 || index >= static_cast<int>(events.size()))
        return;
    if (index + 1 < static_cast<int>(events.size()))
        events[index + 1].delta = ToDelta(int64_t{events[index + 1].delta} + events[index].delta);
    events.erase(events.begin() + index);
}

} // namespace zep
