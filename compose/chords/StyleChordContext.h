#pragma once

#include "music/theory/ChordContext.h"

namespace zep {

// The chord context of the composer: the options of CurrentStyle and the scale of its knowledge
// files.
class StyleChordContext : public ChordContext {
public:
    int FixBass() const override;
    int AdjustToScale() const override;
    int HarmonyMainPattern() const override;
    void GetScaleString(const ChordCode& code, ScaleString& out) override;
};

} // namespace zep
