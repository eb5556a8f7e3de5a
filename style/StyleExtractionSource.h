#pragma once

#include "music/midi/MidiTrackData.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordNameParsing.h"
#include "music/theory/ScaleString.h"
#include "style/StyleSources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zep {

// A loaded source as the style extraction reads it: the file merged into one track of notes with
// duration, its analysis with the roles the user confirmed, the bar range and the recognised chords.
struct StyleExtractionSource {
    const MidiTrackData* track = nullptr;
    // Ticks per quarter note.
    int division = 0;
    // Programs and note statistics per channel; the roles below are the confirmed ones.
    const ChannelRoleAnalyzer* analyzer = nullptr;
    std::array<int32_t, kRoleMidiChannels> roles{};
    std::array<int32_t, kRoleMidiChannels> used{};
    // First bar (from 0) and number of bars of the range.
    int startBar = 0;
    int barCount = 0;
    // nameCount names of kChordNameFieldSize bytes, one per window of windowTicks ticks.
    std::span<const char> chordNames;
    int nameCount = 0;
    int windowTicks = 0;
    // The most used pitch class, and the scale recognition found, which the extraction turns to C.
    int keyByte = 0;
    ScaleString* scale = nullptr;

    // nameCount, held to the fields the names fill.
    int NameCount() const;
    // The name of a window; windows before the first or past the names read as "UnKnown".
    std::string_view ChordName(int64_t window) const;
    int Program(int channel) const;
    // Sounding notes of the channel, by pitch range.
    int NoteCount(int channel) const;
};

// Calls visit(event, tick) for each event of the track from its start on, up to the first one at
// or after the end tick.
template <typename Visit> void ForEventsBefore(const MidiTrackData& track, int64_t end, Visit visit) {
    int64_t tick = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        tick += std::max(event.delta, 0);
        if (tick >= end)
            return;
        visit(event, tick);
    }
}

} // namespace zep
