/*
 * Maps notes to the six-bit codes of the format and back. Melody notes are split into three
 * ranges, each with its own octave code, while drum keys are used directly or folded.
 */
#include "convert/mfm/MFMNoteCoding.h"

namespace zep {

namespace {

constexpr int kHighBase = 65;
constexpr int kHighFirst = 108;
constexpr int kTopCode = 62;
// Bongos, congas, timbales and agogos: the hand drums whose lower members fit the code.
constexpr int kHandDrumsFirst = 60;
constexpr int kHandDrumsLast = 68;

} // namespace

bool MFMMelodyNoteCode(int note, MFiNoteCode& out) {
    // Each range yields codes 0..62, leaving 63 free for bends. Note 44 keeps code 44, note 107
    // becomes 107 - 45 = 62, and note 108 becomes 108 - 65 = 43.
    if (note < 0 || note > 127)
        return false;
    if (note < kMFiMelodyBase)
        out = {note, kMFMOctaveFrom0};
    else if (note < kHighFirst)
        out = {note - kMFiMelodyBase, kMFMOctaveFrom45};
    else
        out = {note - kHighBase, kMFMOctaveFrom65};
    return true;
}

int MFMMelodyNote(const MFiNoteCode& read) {
    switch (read.octave) {
    case kMFMOctaveFrom0:
        return read.code < kMFiMelodyBase ? read.code : 0;
    case kMFMOctaveFrom45:
        return read.code <= kTopCode ? read.code + kMFiMelodyBase : 0;
    case kMFMOctaveFrom65:
        // Codes below 43 are turned down here, because the notes they would give belong to the
        // middle range.
        return read.code >= kHighFirst - kHighBase && read.code <= kTopCode ? read.code + kHighBase : 0;
    default:
        return 0;
    }
}

int MFMDrumKey(int note) {
    if (note >= 0 && note <= kMFMTopDrumKey)
        return note;
    // Keys 60 to 62 have already returned, so this folds 63 to 68 onto 62.
    if (note >= kHandDrumsFirst && note <= kHandDrumsLast)
        return kMFMTopDrumKey;
    return -1;
}

} // namespace zep
