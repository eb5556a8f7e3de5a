#pragma once

#include "compose/shared/PartEvent.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"

#include <algorithm>

namespace zep {

// The chord of a chord event, with its bass digits when it has them. Making one draws the octaves
// of its third and seventh.
inline ChordTones MakeEventChord(const PartEvent& event) {
    ChordRecord record =
        MakeChordRecord(static_cast<uint16_t>(std::clamp(event.length, 0, 0xFFFF)), event.chordCode);
    return ChordTones(record, event.bassDigits[0] != '\0' ? event.bassDigits : nullptr);
}

} // namespace zep
