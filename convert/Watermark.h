#pragma once

#include "music/midi/MidiF1Data.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Hides a text in bit 0 of the note velocities of a song in notes form: a marker byte FF, then the
// text's bytes, each from its most significant bit, over and over on every track.
class Watermark {
public:
    // A text of 256 bytes or more is refused with a box; the marker then goes alone.
    Watermark(MidiF1Data& song, std::string_view text);
    void Apply();

private:
    MidiF1Data& song_;
    std::vector<uint8_t> rows_;
};

// Watermarks the Standard MIDI File (format 0 or 1) from the source with the settings' text and
// writes it to the destination as format 1, in one write; with the setting off the file is copied.
// 1 when the destination is complete; 0 after a message when the source could not be read or the
// destination written, the destination then left as it was.
int WatermarkMidiFile(const std::string& source, const std::string& destination);

} // namespace zep
