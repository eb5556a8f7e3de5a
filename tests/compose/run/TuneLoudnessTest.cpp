// Composed tunes played on the built-in synthesizer sound at a listening level and never clip.
#include "music/midi/MidiF0Data.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/SoundFont.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/SoftSynthRendering.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

struct LoudnessCase {
    int group;
    int slot;
    // The loudest styles are only held below full scale.
    bool typical;
};

class TuneLoudnessTest : public test::BuiltinStyleTuneFixture {};

TEST_F(TuneLoudnessTest, TunesOfContrastingStylesSoundNearMinus20DbfsWithoutClipping) {
    const LoudnessCase cases[] = {
        {0, 8, true},  // "Parro Glint": pops of electric piano and drums
        {1, 1, true},  // "Enka": a slow ballad of strings and guitar
        {8, 7, true},  // "Euro Beat": dense synthesizers over four-to-the-floor drums
        {8, 1, false}, // "Techno Dance": the loudest, synthesizer stabs over a pumping beat
    };
    for (const LoudnessCase& c : cases) {
        const StyleData& entry = *StyleTableEntry(c.group, c.slot);
        SCOPED_TRACE(std::string(entry.StyleName()));
        auto synth = FluidSynthMidiOut::Create(kFallbackSoundFont);
        ASSERT_TRUE(synth) << "needs " << kFallbackSoundFont;
        SetCurrentStyle(entry);
        ASSERT_EQ(Compose(1), 1);
        MidiF0Data tune = MidiF0Data::FromBytes(smf);
        ASSERT_EQ(tune.NotesToOnOff(), 1);
        std::vector<int16_t> samples = test::PlayThroughSoftSynth(platform, *synth, tune, 300);
        ASSERT_GT(samples.size(), static_cast<size_t>(kSoftSynthSampleRate * 2 * 20));
        if (c.typical) {
            EXPECT_GE(test::RmsDbfs(samples), -24.0);
            EXPECT_LE(test::RmsDbfs(samples), -16.0);
        }
        EXPECT_LT(test::PeakDbfs(samples), -0.1);
    }
}

} // namespace
} // namespace zep
