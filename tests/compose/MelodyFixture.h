#pragma once

#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "music/common/AppFlags.h"
#include "music/common/Random.h"
#include "style/StyleData.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace zep::test {

// A default style made current, a fresh composer state and recording boxes; what the composer
// reads and the workspace's section lists are put back or emptied afterwards.
class MelodyFixture : public ::testing::Test {
protected:
    MelodyFixture() { FinishStyleData(CurrentStyle); }
    ~MelodyFixture() override {
        Workspace.Reset();
        ClearPartEventListArray(Workspace.sectionParts);
        ClearPartEventListArray(Workspace.sectionSecondVoice);
        Workspace.ClearChordList();
    }

    PartParams& Melody() { return CurrentStyle.partParams[kPartMelody]; }

    ComposeStateGuard guard;
    TestPlatform platform;
    ComposerState state;
};

// The first seed from 1 on for which the draws made by `draws` come out as it wants, so that a
// test can put the generator where a case needs it. 0 when none of the first 200,000 does.
inline uint32_t SeedWhere(const std::function<bool()>& draws) {
    for (uint32_t seed = 1; seed <= 200000; ++seed) {
        SeedRandom(seed);
        if (draws())
            return seed;
    }
    return 0;
}

// One field of each of a list's note events.
inline std::vector<int32_t> NoteField(const PartEventList& list, int32_t PartEvent::*field) {
    std::vector<int32_t> values;
    for (const PartEvent& event : list)
        if (event.kind == kPartEventNote)
            values.push_back(event.*field);
    return values;
}

inline std::vector<int32_t> NoteLengths(const PartEventList& list) {
    return NoteField(list, &PartEvent::length);
}

inline std::vector<int32_t> NoteValues(const PartEventList& list) {
    return NoteField(list, &PartEvent::note);
}

inline int32_t TicksOf(const PartEventList& list, int32_t kind) {
    int32_t ticks = 0;
    for (const PartEvent& event : list)
        if (event.kind == kind)
            ticks += event.length;
    return ticks;
}

} // namespace zep::test
