#pragma once

#include "music/theory/ChordContext.h"

#include <string>
#include <vector>

namespace zep::test {

// Chord options and a scale of the test's choosing; remembers the codes it was asked to weigh.
struct FakeChordContext : ChordContext {
    int fixBass = 0;
    int adjustToScale = 0;
    int harmonyMainPattern = 17;
    std::string scale = "xxxx909099090909";
    std::vector<std::string> lookups;

    int FixBass() const override { return fixBass; }
    int AdjustToScale() const override { return adjustToScale; }
    int HarmonyMainPattern() const override { return harmonyMainPattern; }
    void GetScaleString(const ChordCode& code, ScaleString& out) override {
        lookups.emplace_back(code.View());
        out.Assign(scale);
        out.SetTag(code);
    }
};

} // namespace zep::test
