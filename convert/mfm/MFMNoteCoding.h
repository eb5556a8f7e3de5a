#pragma once

#include "convert/mfi/MFiNoteCoding.h"

namespace zep {

// Octave codes of an MFM note: codes 0..62 from note 45, from note 0, or 0..19 from note 108 (as
// codes 43..62).
inline constexpr int kMFMOctaveFrom45 = 0;
inline constexpr int kMFMOctaveFrom65 = 1;
inline constexpr int kMFMOctaveFrom0 = 2;
// The drum channel's notes always carry this octave code.
inline constexpr int kMFMDrumChannelOctave = kMFMOctaveFrom0;
// The highest drum key the six-bit code holds: code 63 marks a pitch bend.
inline constexpr int kMFMTopDrumKey = 62;

// False for a note outside 0..127.
bool MFMMelodyNoteCode(int note, MFiNoteCode& out);
// The note of a code and octave code; 0 for a combination no note has.
int MFMMelodyNote(const MFiNoteCode& read);
// The drum key that stands for the note: itself up to 62, the nearest key of its group above that,
// -1 when its group has no key that fits.
int MFMDrumKey(int note);

} // namespace zep
