#pragma once

#include "music/midi/EventData.h"

#include <cstdint>

namespace zep {

// Event type codes.
inline constexpr int kEventDeleted = 0;
inline constexpr int kEventNote = 16; // note with its duration, the program's own form
inline constexpr int kEventNoteOff = 128;
inline constexpr int kEventNoteOn = 144;
inline constexpr int kEventKeyPressure = 160;
inline constexpr int kEventControlChange = 176;
inline constexpr int kEventProgramChange = 192;
inline constexpr int kEventChannelPressure = 208;
inline constexpr int kEventPitchBend = 224;
inline constexpr int kEventSysEx = 240;
inline constexpr int kEventSysExEscape = 247;
inline constexpr int kEventMeta = 255;

// One timed event of any format. It owns its data; copies always copy the bytes.
struct MusicEvent {
    MusicEvent() = default;
    static MusicEvent WithDelta(int delta);

    // A new zero-filled buffer of n bytes; dataLength stays as it was.
    void ResizeData(int n);
    void CopyFrom(const MusicEvent& source);

    int32_t type = 0;
    int32_t delta = 0;
    int32_t note = 0;
    int32_t duration = 0;
    int32_t velocity = 0;
    int32_t subType = 0;
    int32_t value = 0;
    int32_t dataLength = 0;
    EventData data;
};

} // namespace zep
