// Every built-in style composes a whole tune from the shipped knowledge files.
#include "music/midi/MidiF1Data.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/SongRows.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zep {
namespace {

// Parts that styles switch on or off, each rendered on the channel of its number.
constexpr int kRenderedParts[] = {kPartMelody,   kPartBass,       kPartHarmonyMain, kPartObligato,
                                  kPartDrumsSub, kPartHarmonySub, kPartEnvironment, kPartDrumsMain};
// A part with a delay sounds a second time on a channel of its own, here 10 for the melody and 11
// for the main harmony.
constexpr int kMelodyCopyChannel = 10;
constexpr int kHarmonyCopyChannel = 11;
// Parts that are left out when their voice is off, whether they have a track yet or not.
constexpr int kSwitchableParts[] = {kPartBass,       kPartHarmonyMain, kPartObligato, kPartDrumsSub,
                                    kPartHarmonySub, kPartEnvironment, kPartDrumsMain};

class BuiltinStyleTunesTest : public test::BuiltinStyleTuneFixture,
                              public ::testing::WithParamInterface<int> {
protected:
    // Composes the entry with the given seed, reads the saved file back and compares its channels
    // with the voices and delays of the style. A failed ASSERT leaves only this method, so the
    // caller goes on with the next style.
    void ComposeAndReadBack(const StyleData& entry, uint32_t seed) {
        SetCurrentStyle(entry);
        // Copied before composing, so the checks compare with the style as it was selected even if
        // composing changes CurrentStyle.
        const StyleData style = CurrentStyle;
        display.calls.clear();
        ASSERT_EQ(Compose(seed), 1);
        MidiF1Data song = MidiF1Data::FromFile(TunePath().string());
        ASSERT_EQ(song.state, kTrackStateNotes);
        ASSERT_GE(song.trackCount, 2);
        int tempo = 0;
        EXPECT_EQ(song.tracks[0]->GetTempo(tempo), 1);
        EXPECT_EQ(tempo, style.tempo);

        std::set<int> channels;
        int melodyNotes = 0;
        const std::vector<std::set<int>> trackChannels = test::TrackChannels(song);
        for (size_t i = 0; i < trackChannels.size(); ++i) {
            channels.insert(trackChannels[i].begin(), trackChannels[i].end());
            if (trackChannels[i].contains(kPartMelody))
                melodyNotes += song.tracks[i]->NoteCount();
        }
        for (int part : kRenderedParts) {
            if (style.partVoice[part] != kVoiceOff) {
                EXPECT_TRUE(channels.contains(part)) << "part " << part;
            }
        }
        // The melody is not in this list, because notes of it are required below whatever its
        // voice.
        for (int part : kSwitchableParts) {
            if (style.partVoice[part] == kVoiceOff) {
                EXPECT_FALSE(channels.contains(part)) << "part " << part;
            }
        }
        // Comparing truth values checks both ways: a copy must be there with a delay and must not
        // be there without one.
        EXPECT_EQ(channels.contains(kMelodyCopyChannel), style.partMixer[kPartMelody].delay != 0);
        EXPECT_EQ(channels.contains(kHarmonyCopyChannel), style.partVoice[kPartHarmonyMain] != kVoiceOff &&
                                                              style.partMixer[kPartHarmonyMain].delay != 0);
        EXPECT_GT(melodyNotes, 0);
        EXPECT_EQ(platform.messages.Count(), 0u);
    }
};

TEST_P(BuiltinStyleTunesTest, EveryStyleOfTheGroupComposesATuneThatReadsBack) {
    const int group = GetParam();
    const int count = static_cast<int>(BuiltinStyleDefinitions(group).size());
    // Without this a group with no definitions would pass with an empty loop.
    ASSERT_GT(count, 0);
    for (int slot = 1; slot <= count; ++slot) {
        const StyleData& entry = *StyleTableEntry(group, slot);
        SCOPED_TRACE(std::to_string(group) + "." + std::to_string(slot) + " " +
                     std::string(entry.StyleName()));
        // The seed follows from group and slot alone, so a style gets the same one in each run:
        // group 0, slot 1 gives 101.
        ComposeAndReadBack(entry, static_cast<uint32_t>(100 + kStyleSlots * group + slot));
    }
    // Slot 0 is outside the loop, which starts at 1, and is defined here just before it is used.
    if (group == 7) {
        SCOPED_TRACE("Country Side");
        DefineCountrySide(7, 0);
        ComposeAndReadBack(*StyleTableEntry(7, 0), 99);
    }
}

// Range leaves out its end, so the groups run from 0 to kStyleGroups - 1.
INSTANTIATE_TEST_SUITE_P(Groups, BuiltinStyleTunesTest, ::testing::Range(0, kStyleGroups));

} // namespace
} // namespace zep
