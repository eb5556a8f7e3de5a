#pragma once

#include <string>

namespace zep {

// The passes a Standard MIDI File may go through before it is converted. Each reads the file at the
// path and writes the result into the work folder; the path then names the new file. 0 after a
// message, with the path unchanged, when the file could not be read or written.

// Pitch bends become transposed notes on every track but the drums; writes "pitch.mid".
int MakePitchBendMidi(std::string& path);
// Songs that use channels of a second port are fitted into 16 channels; writes "16ch.mid" always.
int MakeSixteenChannelMidi(std::string& path);

} // namespace zep
