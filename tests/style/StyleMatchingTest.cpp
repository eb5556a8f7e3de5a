/*
 * Checks how a target profile is turned into a style: the nearest record of StyleTable is copied
 * to CurrentStyle, then its options and voices are searched for values that bring its profile
 * closer. Tests fill the table with a poor match, put one or two candidates in, call a search and
 * look at CurrentStyle. Ties are settled by random draws, so these tests run over a range of fixed
 * seeds and check which results can occur. The table, the profile and the current style are
 * global, and the fixture puts the table and the profile back after each test.
 */
#include "style/StyleMatching.h"

#include "compose/harmony/HarmonyParts.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "style/ProfileWeightTables.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/ComposeStateGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace zep {

namespace {

// A melody with bass, Harmony(Main) and drums; the riff left empty.
StyleData Band(std::string_view name) {
    // The name has no part in the profile, so two bands that differ in name alone tie in each
    // search. The tests rely on this to build equal candidates.
    StyleData style{};
    ResetStyleData(style);
    style.SetStyleName(name);
    style.partVoice[kPartBass] = 33;
    style.partVoice[kPartHarmonyMain] = 24;
    style.partVoice[kPartDrumsMain] = 1;
    style.harmonyMainPattern = 5;
    style.rhythmPattern = 9;
    style.partParams[kPartMelody].algorithm = 4;
    return style;
}

// Every test here may fill the style table; it is put back afterwards.
class StyleMatchingTest : public ::testing::Test {
protected:
    // Copies the whole table before the test body runs. The profile is saved at the same time by
    // its member initializer, so a test may overwrite both freely.
    StyleMatchingTest() : savedTable_(std::make_unique<StyleData[]>(kStyleTableSize)) {
        std::copy(std::begin(StyleTable), std::end(StyleTable), savedTable_.get());
    }
    ~StyleMatchingTest() override {
        std::copy(savedTable_.get(), savedTable_.get() + kStyleTableSize, std::begin(StyleTable));
        StyleProfile = savedProfile_;
    }

    static void FillTable(const StyleData& style) {
        std::fill(std::begin(StyleTable), std::end(StyleTable), style);
    }
    // The entry is written through the returned pointer without a check, so group and slot have to
    // name an existing record.
    static void Put(int group, int slot, const StyleData& style) { *StyleTableEntry(group, slot) = style; }
    // Returns a copy of the text, so a collected name stays valid when the next search overwrites
    // CurrentStyle.
    static std::string CurrentName() { return std::string(CurrentStyle.StyleName()); }

    test::ComposeStateGuard guard_;
    std::unique_ptr<StyleData[]> savedTable_;
    ProfileArray savedProfile_ = StyleProfile;
};

TEST_F(StyleMatchingTest, FullDecidesBeforeEveryOtherElement) {
    // The filler is off by 2 in "Full" only; the winner matches "Full" and is far in the rest.
    const StyleData filler = Band("filler");
    ProfileArray target = ProfileOf(filler);
    // The filler's whole distance to the target is now these 2, far less than the winner's. A
    // search that went by the sum alone would choose the filler.
    target[kProfileFull] += 2;
    StyleData winner = Band("winner");
    winner.partVoice[kPartDrumsSub] = 1;
    winner.partVoice[kPartMelody] = 80;
    winner.scaleCode = 12;
    // These two conditions carry the test. Should the profile weights change so that the second
    // drum part no longer adds 2 to "Full", it stops here and not with a puzzling result further
    // down.
    ASSERT_EQ(ProfileOf(winner)[kProfileFull], target[kProfileFull]);
    ASSERT_GT(ProfileDistance(target, ProfileOf(winner)), 10);

    // Random entries and empty styles are candidates like the rest: the first and last records too.
    const std::pair<int, int> places[] = {{0, 0}, {4, 0}, {3, 11}, {8, 23}};
    for (auto [group, slot] : places) {
        // Refilling removes the winner of the previous round, so there is one good record at a
        // time.
        FillTable(filler);
        Put(group, slot, winner);
        LoadNearestStyle(target);
        EXPECT_EQ(CurrentName(), "winner") << group << "/" << slot;
        // The melody voice shows that the whole record was copied, not just its name.
        EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 80);
    }
}

TEST_F(StyleMatchingTest, EqualFullGoesToTheSmallerDistanceWhereverItLies) {
    StyleData near = Band("near");
    const ProfileArray target = ProfileOf(near);
    StyleData nearish = Band("nearish");
    nearish.scaleCode = 2;
    StyleData far = Band("far");
    // Without a bass the filler misses "Full", which leaves the two candidates to compete with
    // each other.
    far.partVoice[kPartBass] = kVoiceOff;
    ASSERT_EQ(ProfileOf(nearish)[kProfileFull], target[kProfileFull]);
    ASSERT_GT(ProfileDistance(target, ProfileOf(nearish)), 0);

    // Both orders in the table and eight seeds each must give the same answer: with equal "Full"
    // the distance decides, and neither position nor chance plays a part.
    for (bool nearFirst : {true, false}) {
        FillTable(far);
        Put(2, 5, nearFirst ? near : nearish);
        Put(6, 1, nearFirst ? nearish : near);
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SeedRandom(seed);
            LoadNearestStyle(target);
            EXPECT_EQ(CurrentName(), "near") << nearFirst << " seed " << seed;
        }
    }
}

TEST_F(StyleMatchingTest, AFullTieGoesEitherWayOnACoin) {
    StyleData far = Band("far");
    far.partVoice[kPartBass] = kVoiceOff;
    FillTable(far);
    Put(1, 3, Band("earlier"));
    Put(7, 20, Band("later"));
    // Both candidates have the target's own profile, so they tie in "Full" and in distance. With a
    // coin for each tie, 24 seeds are ample to see both, and fixed seeds make the outcome
    // repeatable.
    const ProfileArray target = ProfileOf(Band("target"));

    std::set<std::string> chosen;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SeedRandom(seed);
        LoadNearestStyle(target);
        chosen.insert(CurrentName());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"earlier", "later"}));
}

TEST_F(StyleMatchingTest, NearestOptionValueTakesTheBestAndBreaksTiesTowardsLaterCandidates) {
    CurrentStyle = Band("style");
    CurrentStyle.bassKind = 12;
    const ProfileArray target = ProfileOf(CurrentStyle);
    const int32_t bassKinds[] = {1, 7, 12, 16};
    // The target was taken while the kind was 12, so the search has to move away from 1 to get
    // back to it. The field is passed by reference and holds the winner afterwards.
    CurrentStyle.bassKind = 1;
    NearestOptionValue(target, bassKinds, CurrentStyle.bassKind);
    EXPECT_EQ(CurrentStyle.bassKind, 12);

    NearestOptionValue(target, {}, CurrentStyle.bassKind);
    EXPECT_EQ(CurrentStyle.bassKind, 12) << "no candidates keep the value";

    // With Harmony(Sub) off its pattern moves nothing: every candidate ties.
    const int32_t patterns[] = {1, 2, 3};
    // Indexed by the pattern itself, so entry 0 stays unused and candidates must stay below 4.
    int wins[4] = {};
    for (uint32_t seed = 1; seed <= 64; ++seed) {
        SeedRandom(seed);
        // A tied candidate replaces the one held on a coin toss. Pattern 1 has to survive two
        // tosses, 1/2 * 1/2 = 1/4. Pattern 2 wins one and survives one, also 1/4. Pattern 3 needs
        // to win just the last toss, 1/2.
        NearestOptionValue(target, patterns, CurrentStyle.harmonySubPattern);
        ++wins[CurrentStyle.harmonySubPattern];
    }
    // Chances 1/4, 1/4 and 1/2.
    EXPECT_GT(wins[1], 0);
    EXPECT_GT(wins[2], 0);
    EXPECT_GT(wins[3], std::max(wins[1], wins[2]));
}

TEST_F(StyleMatchingTest, HarmonySearchNeverChoosesTheStoredRiffWithoutOne) {
    // Types 40, 41 and 45 weigh the same; the target is a style playing 41 in both harmony parts.
    StyleData style = Band("riff");
    style.partVoice[kPartHarmonySub] = 48;
    style.harmonyMainPattern = 41;
    style.harmonySubPattern = 41;
    const ProfileArray target = ProfileOf(style);

    // Without a stored riff, type 41 must not be chosen, even though it is the style's present
    // value and matches the target exactly. With a riff all three types tie and each turns up.
    for (bool withRiff : {false, true}) {
        std::set<int32_t> chosen;
        for (uint32_t seed = 1; seed <= 32; ++seed) {
            // The search changes CurrentStyle, so each seed starts again from the same style.
            CurrentStyle = style;
            if (withRiff)
                SetRiffRhythmPreset(CurrentStyle.riffRhythm);
            SeedRandom(seed);
            MatchStyleOptions(target);
            chosen.insert(CurrentStyle.harmonyMainPattern);
            chosen.insert(CurrentStyle.harmonySubPattern);
        }
        if (withRiff)
            EXPECT_EQ(chosen, (std::set<int32_t>{40, 41, 45}));
        else
            EXPECT_EQ(chosen, (std::set<int32_t>{40, 45}));
    }
}

TEST_F(StyleMatchingTest, VoiceSearchFindsTheMelodyAndSharedPartsFollowIt) {
    StyleData wanted = Band("wanted");
    wanted.partVoice[kPartMelody] = 77;
    wanted.partVoice[kPartHarmonyMain] = 77;
    wanted.partVoice[kPartObligato] = 77;
    const ProfileArray target = ProfileOf(wanted);

    CurrentStyle = Band("start");
    // All three parts start on the same program, which is what makes Harmony(Main) and Obligato
    // share the melody's voice and follow it to the new one.
    CurrentStyle.partVoice[kPartMelody] = 0;
    CurrentStyle.partVoice[kPartHarmonyMain] = 0;
    CurrentStyle.partVoice[kPartObligato] = 0;
    SeedRandom(5);
    MatchPartVoices(target);
    // The melody's program is not compared with 77, because other parts weigh on the profile as
    // well. What has to hold is that the sharing parts end on the same program.
    const int32_t melody = CurrentStyle.partVoice[kPartMelody];
    EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], melody);
    EXPECT_EQ(CurrentStyle.partVoice[kPartObligato], melody);
    EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonySub], kVoiceOff) << "off parts stay off";
    EXPECT_LE(CurrentStyle.partVoice[kPartBass], 111);

    // Alone, the melody finds the one program at distance 0.
    StyleData solo{};
    ResetStyleData(solo);
    solo.partVoice[kPartMelody] = 77;
    const ProfileArray soloTarget = ProfileOf(solo);
    // The search starts from another program and has a single best answer, so no tie is left to
    // chance and no seed is needed.
    solo.partVoice[kPartMelody] = 3;
    CurrentStyle = solo;
    MatchPartVoices(soloTarget);
    EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 77);
}

TEST_F(StyleMatchingTest, BassNeverGetsAProgramAbove111) {
    // Searched on its own: every program ties, so the last ones are the likeliest.
    int32_t highest = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        // The melody is off, so the bass has nothing to follow, and it starts above the limit to
        // show that the old value is not kept.
        CurrentStyle = Band("no melody");
        CurrentStyle.partVoice[kPartMelody] = kVoiceOff;
        CurrentStyle.partVoice[kPartBass] = 127;
        SeedRandom(seed);
        MatchPartVoices(ProfileOf(CurrentStyle));
        highest = std::max(highest, CurrentStyle.partVoice[kPartBass]);
    }
    // Demanding exactly 111 checks two things: the limit is not passed, and the last allowed
    // program is still among the candidates.
    EXPECT_EQ(highest, 111);

    // Sharing a melody that keeps a program above 111, the bass is searched instead of following.
    StyleData shared = Band("shared");
    // Following the melody would put 120 into the bass, above its limit. The melody itself may
    // keep 120.
    shared.partVoice[kPartMelody] = 120;
    shared.partVoice[kPartBass] = 120;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        CurrentStyle = shared;
        SeedRandom(seed);
        MatchPartVoices(ProfileOf(shared));
        EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 120);
        EXPECT_LE(CurrentStyle.partVoice[kPartBass], 111) << "seed " << seed;
    }
}

TEST_F(StyleMatchingTest, WizardMixerLevelsDrawOnlyTheirFields) {
    // As a number this is 238, outside the drawn range of 20 to 120, so a field still holding it
    // has not been written.
    const uint8_t kUntouched = 0xEE;
    CurrentStyle = StyleData{};
    for (MixerRecord& mixer : CurrentStyle.partMixer)
        std::fill_n(reinterpret_cast<uint8_t*>(&mixer), sizeof mixer, kUntouched);
    DrawWizardMixerLevels();

    auto drawn = [](uint8_t value) { return value >= 20 && value <= 120; };
    // These six parts get volume, chorus and reverb. Attack and panpot must be left alone in each
    // of them.
    for (int part :
         {kPartMelody, kPartBass, kPartHarmonyMain, kPartObligato, kPartDrumsSub, kPartDrumsMain}) {
        const MixerRecord& mixer = CurrentStyle.partMixer[part];
        EXPECT_TRUE(drawn(mixer.volume) && drawn(mixer.chorus) && drawn(mixer.reverb)) << part;
        EXPECT_EQ(mixer.attack, kUntouched);
        EXPECT_EQ(mixer.panpot, kUntouched);
    }
    EXPECT_GE(CurrentStyle.partMixer[kPartMelody].volume, 100) << "the melody stands out";
    // Brightness is drawn for the pitched parts in this list, but not for the second drum part
    // checked below.
    for (int part : {kPartMelody, kPartBass, kPartHarmonyMain, kPartObligato})
        EXPECT_TRUE(drawn(CurrentStyle.partMixer[part].brightness)) << part;
    EXPECT_EQ(CurrentStyle.partMixer[kPartDrumsSub].brightness, kUntouched);

    const MixerRecord& sub = CurrentStyle.partMixer[kPartHarmonySub];
    EXPECT_TRUE(drawn(sub.volume));
    EXPECT_EQ(sub.chorus, kUntouched) << "Harmony(Sub) gets a volume only";
    EXPECT_EQ(sub.brightness, kUntouched);
    // The mixer records of the environment part and the second voice are not given a volume at
    // all.
    EXPECT_EQ(CurrentStyle.partMixer[kPartEnvironment].volume, kUntouched);
    EXPECT_EQ(CurrentStyle.partMixer[kPartSecondVoice].volume, kUntouched);
}

TEST_F(StyleMatchingTest, MatchLeavesTheProfileOfTheResultNotTheTarget) {
    StyleData far = Band("far");
    far.partVoice[kPartBass] = kVoiceOff;
    FillTable(far);
    Put(5, 9, Band("band"));
    ProfileArray target = ProfileOf(Band("band"));
    // Two elements are moved away from the band's profile, so that the result can be told from the
    // target when StyleProfile is compared with both.
    target[kProfileDistortion] = 20;
    target[kProfileHappy] = 0;
    StyleProfile = target;

    // StyleProfile is input and output at once: it is read as the target and then overwritten with
    // the profile of the style that was found. Hence the copy in target, which the checks below
    // still need.
    MatchStyleToProfile();
    EXPECT_EQ(CurrentName(), "band");
    EXPECT_EQ(StyleProfile, ProfileOf(CurrentStyle));
    EXPECT_NE(StyleProfile, target);
    // The option search starts from the band's record, so its own distance is the upper bound for
    // the final one.
    EXPECT_LE(ProfileDistance(target, StyleProfile), ProfileDistance(target, ProfileOf(Band("band"))))
        << "the options moved it no farther from the target";
}

TEST_F(StyleMatchingTest, MatchOverTheBuiltInStylesGivesAStyleThatPlays) {
    // With the extra voices, as the built-in styles use them.
    AppSettings.UseUndefinedVoices = 1;
    InitStyleTable();
    // A part may be off or hold a program from 0 to the given highest, both ends included.
    auto playable = [](int32_t voice, int32_t highest) {
        return voice == kVoiceOff || (voice >= 0 && voice <= highest);
    };
    // The two extremes ask for profiles that no style may reach, and the third mixes high and low
    // values. The search has to end in a playable style for each.
    ProfileArray targets[3];
    targets[0].fill(kProfileLowest);
    targets[1].fill(kProfileHighest);
    targets[2] = {12, 3, 17, 8, 20, 0, 5, 14, 10, 19, 1};
    for (const ProfileArray& target : targets) {
        // Seeding again for each target keeps its result independent of how many draws the one
        // before used.
        SeedRandom(3);
        StyleProfile = target;
        MatchStyleToProfile();
        EXPECT_EQ(StyleProfile, ProfileOf(CurrentStyle));
        for (int32_t pattern : {CurrentStyle.harmonyMainPattern, CurrentStyle.harmonySubPattern}) {
            EXPECT_TRUE(HarmonyPatternHasWriter(pattern)) << pattern;
            // Pattern 41 plays the stored riff, so it is acceptable just for a style that has one.
            EXPECT_TRUE(pattern != 41 || HasStoredRiff(CurrentStyle));
        }
        for (int part : {kPartMelody, kPartObligato, kPartHarmonyMain, kPartHarmonySub})
            EXPECT_TRUE(playable(CurrentStyle.partVoice[part], 127)) << part << " " << CurrentName();
        // The bass has the lower limit of 111, while the other pitched parts may go up to 127.
        EXPECT_TRUE(playable(CurrentStyle.partVoice[kPartBass], 111)) << CurrentName();
    }
}

} // namespace

} // namespace zep
