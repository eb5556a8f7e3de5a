/*
 * Answers from CurrentStyle at the moment of the call, keeping no copy.
 */
#include "compose/chords/StyleChordContext.h"

#include "compose/chords/ScaleWeights.h"
#include "style/StyleTable.h"

namespace zep {

int StyleChordContext::FixBass() const {
    return CurrentStyle.fixBass;
}

int StyleChordContext::AdjustToScale() const {
    return CurrentStyle.adjustToScale;
}

int StyleChordContext::HarmonyMainPattern() const {
    return CurrentStyle.harmonyMainPattern;
}

void StyleChordContext::GetScaleString(const ChordCode& code, ScaleString& out) {
    // Without zep:: the name would find this member and call itself endlessly.
    zep::GetScaleString(code, out);
}

} // namespace zep
