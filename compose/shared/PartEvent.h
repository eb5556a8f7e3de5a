#pragma once

#include "music/theory/ChordCode.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zep {

inline constexpr int32_t kPartEventChord = 0;
inline constexpr int32_t kPartEventBar = 1;
inline constexpr int32_t kPartEventNote = 144;

// A chord code of four NULs: what an event that names no chord carries.
inline constexpr ChordCode kEmptyChordCode{std::string_view{}};

// One event of a part, of a section's chords or of the bar list. Lengths are ticks at 96 per
// quarter note; a note of 0 is a rest.
struct PartEvent {
    int32_t length = 0;
    int32_t note = 0;
    int32_t kind = kPartEventChord;
    ChordCode chordCode = kEmptyChordCode;
    // Two ASCII digits: semitones from the chord's root up to its bass.
    char bassDigits[2] = {0, 0};
    // Section letter, 'E' on a section's last chord or 'X', then "XX".
    char marker[4] = {0, 0, 0, 0};

    // Every field, marker letters included.
    void CopyFrom(const PartEvent& other) { *this = other; }
    std::string_view Marker() const { return std::string_view(marker, 4); }
};

} // namespace zep
