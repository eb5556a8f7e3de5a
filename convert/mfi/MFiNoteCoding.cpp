/*
 * Packs note numbers into a code and an octave code, and unpacks them again. MelodyNoteCode pairs
 * with OctaveShift and Drum255NoteCode with Drum255Note; both sides of a pair must agree on the
 * octave codes, or notes come back at another pitch.
 */
#include "convert/mfi/MFiNoteCoding.h"

namespace zep {

namespace {
constexpr int kOctave = 12;
constexpr int kTopMelodyCode = 62;
constexpr int kLowDrumOctave = 3;
constexpr int kLowestDrum = 35;
constexpr int kHighestDrum = 81;
} // namespace

bool MelodyNoteCode(int note, MFiNoteCode& out) {
    int v = note - kMFiMelodyBase;
    int raised = 0;
    // Note 40 starts at -5 and becomes 7, raised once, with octave code 3; read back, 45 + 7 - 12
    // is 40.
    while (v < 0) {
        v += kOctave;
        ++raised;
    }
    while (v > kTopMelodyCode) {
        v -= kOctave;
        --raised;
    }
    out.code = v;
    switch (raised) {
    case 0:
        out.octave = 0;
        return true;
    case 1:
        out.octave = 3;
        return true;
    case 2:
        out.octave = 2;
        return true;
    case -1:
        out.octave = 1;
        return true;
    // Notes 21 to 119 never get here.
    default:
        out.octave = 0;
        return false;
    }
}

bool Drum255NoteCode(int note, MFiNoteCode& out) {
    if (note < kLowestDrum || note > kHighestDrum)
        return false;
    // Drums 35 to 44 become codes 2 to 11; 45 to 81 become 0 to 36.
    if (note < kMFiMelodyBase) {
        out.code = note - (kLowestDrum - 2);
        out.octave = kLowDrumOctave;
    } else {
        out.code = note - kMFiMelodyBase;
        out.octave = 0;
    }
    return true;
}

int OctaveShift(int octaveCode) {
    constexpr int kShifts[] = {0, 1, -2, -1};
    return kShifts[octaveCode & 3];
}

bool Drum255Note(const MFiNoteCode& read, int& note) {
    if (read.octave == kLowDrumOctave && read.code >= 2 && read.code <= 11) {
        note = read.code + (kLowestDrum - 2);
        return true;
    }
    if (read.octave == 0 && read.code <= kHighestDrum - kMFiMelodyBase) {
        note = read.code + kMFiMelodyBase;
        return true;
    }
    note = kLowestDrum;
    return false;
}

} // namespace zep
