/*
 * Runs a table of cases through AdjustPartsForXg, which changes volumes and voices of CurrentStyle
 * in place, depending on the MIDI type in the settings. Each case therefore writes its inputs
 * again before the call and compares the style and the returned type afterwards. Type 0 is
 * adjusted and gives 10; types 1 and 2 come back as they were.
 */
#include "compose/render/XgAdjustment.h"

#include "music/common/AppSettings.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

struct XgCase {
    int32_t midiType;
    uint8_t drumsVolume, melodyVolume, harmonyVolume;
    int32_t harmonyVoice, melodyVoice;
    int32_t result;
    uint8_t drumsAfter, melodyAfter, harmonyAfter;
    int32_t harmonyVoiceAfter, melodyVoiceAfter;
};

TEST(XgAdjustmentTest, BalancesTheCurrentStyleOnlyForXg) {
    // The bounds keep volumes within 0 to 127: drums lose 20 only from 21 up, so 21 becomes 1, and
    // leads gain 10 only up to 117, which becomes 127. Voice 30 becomes 29 for the harmony parts,
    // while 29 and 31 stay and the melody keeps its 30.
    const XgCase cases[] = {
        // XG: drums softer above 20, leads louder below 118, the harmony's distortion guitar tamed.
        {0, 21, 117, 100, 30, 30, 10, 1, 127, 110, 29, 30},
        {0, 20, 118, 117, 29, 29, 10, 20, 118, 127, 29, 29},
        {0, 127, 0, 127, 31, 30, 10, 107, 10, 127, 31, 30},
        // GS and GM: nothing changes and the type comes back.
        {1, 100, 100, 100, 30, 30, 1, 100, 100, 100, 30, 30},
        {2, 100, 100, 100, 30, 30, 2, 100, 100, 100, 30, 30},
    };
    test::ComposeStateGuard guard;
    for (const XgCase& c : cases) {
        AppSettings.MidiType = c.midiType;
        CurrentStyle.partMixer[kPartDrumsMain].volume = c.drumsVolume;
        CurrentStyle.partMixer[kPartMelody].volume = c.melodyVolume;
        CurrentStyle.partMixer[kPartHarmonyMain].volume = c.harmonyVolume;
        // Below 118, yet expected to stay 50: the sub harmony shares the voice change but not the
        // volume change.
        CurrentStyle.partMixer[kPartHarmonySub].volume = 50;
        CurrentStyle.partVoice[kPartHarmonyMain] = c.harmonyVoice;
        CurrentStyle.partVoice[kPartHarmonySub] = c.harmonyVoice;
        CurrentStyle.partVoice[kPartMelody] = c.melodyVoice;
        EXPECT_EQ(AdjustPartsForXg(), c.result);
        SCOPED_TRACE(c.midiType);
        EXPECT_EQ(CurrentStyle.partMixer[kPartDrumsMain].volume, c.drumsAfter);
        EXPECT_EQ(CurrentStyle.partMixer[kPartMelody].volume, c.melodyAfter);
        EXPECT_EQ(CurrentStyle.partMixer[kPartHarmonyMain].volume, c.harmonyAfter);
        EXPECT_EQ(CurrentStyle.partMixer[kPartHarmonySub].volume, 50);
        EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], c.harmonyVoiceAfter);
        EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonySub], c.harmonyVoiceAfter);
        EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], c.melodyVoiceAfter);
    }
}

} // namespace
} // namespace zep
