#pragma once

#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <optional>
#include <span>

// The input read as a format-1 song, afresh: the boxes of the input before are gone. Nothing unless
// the song came out in notes form.
inline std::optional<zep::MidiF1Data> NotesSongOfInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    zep::MidiF1Data song = zep::MidiF1Data::FromBytes(std::span<const uint8_t>(data, size));
    if (song.state != zep::kTrackStateNotes)
        return std::nullopt;
    return song;
}
