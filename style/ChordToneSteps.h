#pragma once

#include "music/theory/ChordTones.h"

#include <cstdint>

namespace zep {

// A tone of the chord moved by semitones: what a step or code of a figure names.
enum class ChordToneName { kNone, kRoot, kThird, kFifth, kSeventh };

struct ChordToneStep {
    ChordToneName tone;
    int semitones;
};

// The stored tone the name picks; 0 (absent) for none.
inline uint8_t ChordToneValue(const ChordTones& chord, ChordToneName name) {
    switch (name) {
    case ChordToneName::kRoot:
        return chord.root;
    case ChordToneName::kThird:
        return chord.third;
    case ChordToneName::kFifth:
        return chord.fifth;
    case ChordToneName::kSeventh:
        return chord.seventh;
    default:
        return 0;
    }
}

} // namespace zep
