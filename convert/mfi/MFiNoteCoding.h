#pragma once

#include "convert/mfi/MFiModel.h"

namespace zep {

// A note as the first and third note bytes code it: six bits of code, two bits of octave.
struct MFiNoteCode {
    int code = 0;
    int octave = 0;
};

inline constexpr int kMFiMelodyBase = 45;
inline constexpr int kMFiDrumBase = 35;

// A melody note: codes 0..62 from note 45 up, the octave code shifting by whole octaves. False when
// the note lies too far out for the octave code; the code then stands without a shift.
bool MelodyNoteCode(int note, MFiNoteCode& out);
// The drum coding of the four-track "cmid" files, which PMD uses too: false for a note outside 35..81.
bool Drum255NoteCode(int note, MFiNoteCode& out);
// The octaves a read octave code shifts a melody note by.
int OctaveShift(int octaveCode);
// A drum note of the "cmid" coding; false for a combination it does not have (the note is then 35).
bool Drum255Note(const MFiNoteCode& read, int& note);

} // namespace zep
