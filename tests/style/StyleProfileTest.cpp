/*
 * Checks how ProfileOf turns a style into a ProfileArray of eleven clamped elements, and how
 * ProfileDistance compares two such arrays. Two base styles, Sample and the quieter Plain, feed
 * the tests. Most tests change a few fields of Plain and compare the result with a known profile
 * or with that of another variant. Expected values depend on the weight tables, so a change to a
 * weight means working the numbers out again.
 */
#include "style/StyleProfile.h"

#include <gtest/gtest.h>

#include <functional>

namespace zep {

namespace {

void SetEnvelope(MixerRecord& mixer, uint8_t attack, uint8_t decay, uint8_t release) {
    mixer.attack = attack;
    mixer.decay = decay;
    mixer.release = release;
}

// Piano melody, bass, a guitar Harmony(Main) with an envelope that evens out, drum kit 2, minor.
StyleData Sample() {
    // The braces zero every field, so anything not set below counts as 0 in the profile.
    StyleData style{};
    // Voice 0 is a real voice, used by the melody below, so zeroed parts would be heard. Every
    // part is switched off first and the wanted ones are then given a voice.
    for (int32_t& voice : style.partVoice)
        voice = kVoiceOff;
    style.partVoice[kPartMelody] = 0;
    style.partVoice[kPartBass] = 33;
    style.partVoice[kPartHarmonyMain] = 24;
    style.partVoice[kPartDrumsMain] = 2;
    SetEnvelope(style.partMixer[kPartMelody], 64, 64, 64);
    SetEnvelope(style.partMixer[kPartHarmonyMain], 80, 64, 40);
    style.keyMode = 2;
    style.scaleCode = 5;
    style.partParams[kPartMelody].dissonance = 5;
    style.chordStyle = 7;
    style.harmonyMainPattern = 5;
    style.harmonySubPattern = 6;
    style.partParams[kPartMelody].algorithm = 4;
    style.tripletFeel = 3;
    style.rhythmPattern = 9;
    style.tempo = 900000;
    style.bassKind = 4;
    return style;
}

// The sample without triplet feel and dissonance, at a tempo that adds nothing.
StyleData Plain() {
    // A tempo of 400000 lies below the 500,000 row of the tempo cases, where 499,999 already moves
    // nothing.
    StyleData style = Sample();
    style.tripletFeel = 0;
    style.partParams[kPartMelody].dissonance = 0;
    style.tempo = 400000;
    return style;
}

} // namespace

TEST(StyleProfileTest, SampleStyleAddsEveryTableIntoItsElements) {
    // Worked out by hand from the weight tables.
    const ProfileArray expected = {6, 15, 16, 11, 12, 18, 9, 5, 12, 7, 17};
    EXPECT_EQ(ProfileOf(Sample()), expected);
    // Plain differs from Sample in the third, fourth and fifth elements only: 15, 13 and 10
    // against 16, 11 and 12. That is the joint effect of the triplet feel, the dissonance and the
    // tempo.
    EXPECT_EQ(ProfileOf(Plain()), (ProfileArray{6, 15, 15, 13, 10, 18, 9, 5, 12, 7, 17}));
}

// Each case applies one change to Plain and lists the elements it moves. Whole arrays are
// compared, so an element missing from the list must stay where it was, and an empty list means
// the change has no effect.
TEST(StyleProfileTest, SingleFieldsMoveTheirElements) {
    struct Case {
        const char* name;
        std::function<void(StyleData&)> change;
        std::vector<std::pair<int, int32_t>> moves;
    };
    // These helpers return a closure that holds its value by copy, since the parameter is gone by
    // the time the change is applied.
    auto attack = [](uint8_t value) {
        return [value](StyleData& s) { s.partMixer[kPartMelody].attack = value; };
    };
    auto tempo = [](int32_t value) { return [value](StyleData& s) { s.tempo = value; }; };
    auto triplet = [](int32_t value) { return [value](StyleData& s) { s.tripletFeel = value; }; };
    // The cases sit on both sides of each threshold. With decay and release at 64, an attack from
    // 55 to 75 leaves "Solid" alone, 76 lowers it by one and 54 raises it by one.
    const Case cases[] = {
        {"attack 76", attack(76), {{kProfileSolid, -1}}},
        {"attack 75", attack(75), {}},
        {"attack 55", attack(55), {}},
        {"attack 54", attack(54), {{kProfileSolid, 1}}},
        {"tempo 1,000,000",
         tempo(1000000),
         {{kProfileStable, 1}, {kProfileActive, -2}, {kProfileHumanLike, 1}}},
        {"tempo 500,000",
         tempo(500000),
         {{kProfileStable, -1}, {kProfileActive, 2}, {kProfileHumanLike, -1}}},
        {"tempo 499,999", tempo(499999), {}},
        {"triplet feel 1", triplet(1), {}},
        {"triplet feel 3", triplet(3), {{kProfileOrdinary, 1}, {kProfileActive, -1}}},
        {"dissonance -3",
         [](StyleData& s) { s.partParams[kPartMelody].dissonance = -3; },
         {{kProfileStable, -1}}},
        {"bass off keeps its kind",
         [](StyleData& s) { s.partVoice[kPartBass] = kVoiceOff; },
         {{kProfileFull, -2}}},
        {"Harmony(Sub) off adds no pattern", [](StyleData& s) { s.harmonySubPattern = 27; }, {}},
        {"Harmony(Main) sharing the melody's voice",
         [](StyleData& s) { s.partVoice[kPartHarmonyMain] = 0; },
         // Loses its part count, its voice row and its envelope, keeps its pattern.
         {{kProfileFull, -6},
          {kProfileSolid, -4},
          {kProfileDistortion, 3},
          {kProfileTraditional, -1},
          {kProfileOrdinary, -1},
          {kProfileHumanLike, -1},
          {kProfileSouth, 1},
          {kProfileEastern, 1}}},
    };
    const ProfileArray plain = ProfileOf(Plain());
    for (const Case& c : cases) {
        StyleData style = Plain();
        c.change(style);
        ProfileArray expected = plain;
        // The moves are added without clamping, so a case only works while Plain plus its moves
        // stays inside the slider range.
        for (auto [element, amount] : c.moves)
            expected[static_cast<size_t>(element)] += amount;
        EXPECT_EQ(ProfileOf(style), expected) << c.name;
    }
}

// The four rows fix the weights. Bass, both Harmony parts and Obligato add 14 together, as the row
// with the melody off shows. The two drum parts and Environment add 8, as the row with shared
// voices shows. All of them make 22, which is clamped to 20.
TEST(StyleProfileTest, FullCountsThePartsHeardBesideTheMelody) {
    struct Case {
        const char* name;
        int32_t melody;
        int32_t sharedOrOwn; // the voice of Bass, Harmony(Main), Obligato and Harmony(Sub)
        bool othersOn;       // Drums(Sub), Drums(Main), Environment
        int32_t expected;
    };
    const Case cases[] = {
        {"melody alone", 0, kVoiceOff, false, 0},
        {"every part with a voice of its own, clamped from 22", 0, 40, true, 20},
        {"voices shared with the melody", 40, 40, true, 8},
        {"melody off", kVoiceOff, 40, false, 14},
    };
    for (const Case& c : cases) {
        StyleData style = Plain();
        // Every part read by this test gets its voice here, so none of the voices set in Plain
        // reach the count.
        style.partVoice[kPartMelody] = c.melody;
        for (int part : {kPartBass, kPartHarmonyMain, kPartObligato, kPartHarmonySub})
            style.partVoice[part] = c.sharedOrOwn;
        for (int part : {kPartDrumsSub, kPartDrumsMain, kPartEnvironment})
            style.partVoice[part] = c.othersOn ? 1 : kVoiceOff;
        EXPECT_EQ(ProfileOf(style)[kProfileFull], c.expected) << c.name;
    }
}

// 128 is the first number past the 0 to 127 of MIDI programs. The voices tried from there on, like
// kVoiceOff and -1, must find no row in the voice table. Both elements then stay at 10, the value
// they have when nothing is added.
TEST(StyleProfileTest, VoicesBeyondTheProgramsAddNothing) {
    // Only voice rows reach "Distortion"; with even envelopes nothing else reaches "Solid".
    for (int part : {kPartMelody, kPartHarmonyMain, kPartObligato, kPartHarmonySub}) {
        for (int32_t voice : {128, 139, 151, kVoiceOff, -1}) {
            StyleData style = Plain();
            // The parts are tried one at a time with the other three off, so a failure names the
            // part that caused it.
            for (int p : {kPartMelody, kPartHarmonyMain, kPartObligato, kPartHarmonySub})
                style.partVoice[p] = kVoiceOff;
            style.partVoice[part] = voice;
            SetEnvelope(style.partMixer[kPartHarmonyMain], 64, 64, 64);
            ProfileArray profile = ProfileOf(style);
            EXPECT_EQ(profile[kProfileDistortion], 10) << part << " " << voice;
            EXPECT_EQ(profile[kProfileSolid], 10) << part << " " << voice;
        }
    }
}

// A key that has no row must give the same profile as a key whose row adds nothing. Comparing two
// profiles avoids writing out the expected numbers.
TEST(StyleProfileTest, KeysWithoutARowAddNothing) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop set a different field of the style in each case.
        int32_t StyleData::*field;
        int32_t missing;
        int32_t zeroRow;
    };
    const Case cases[] = {
        {"scale code", &StyleData::scaleCode, 21, 11},
        {"scale code 0", &StyleData::scaleCode, 0, 11},
        {"harmony type 48", &StyleData::harmonyMainPattern, 48, 47},
        {"harmony type 57", &StyleData::harmonyMainPattern, 57, 47},
        {"rhythm pattern", &StyleData::rhythmPattern, 35, 27},
        {"bass kind", &StyleData::bassKind, -1, 20},
    };
    for (const Case& c : cases) {
        StyleData missing = Plain();
        missing.*c.field = c.missing;
        StyleData zero = Plain();
        zero.*c.field = c.zeroRow;
        EXPECT_EQ(ProfileOf(missing), ProfileOf(zero)) << c.name;
    }
    // The algorithm sits inside a part's parameters, out of reach of the member pointer above, so
    // it has its own loop. 0 and 8 have no row and are compared with algorithm 6.
    for (int32_t algorithm : {0, 8}) {
        StyleData missing = Plain();
        missing.partParams[kPartMelody].algorithm = algorithm;
        StyleData zero = Plain();
        zero.partParams[kPartMelody].algorithm = 6;
        EXPECT_EQ(ProfileOf(missing), ProfileOf(zero)) << "algorithm " << algorithm;
    }
}

// Pushes one element past each end: the dissonance of -100 drives "Stable" down to the lowest
// value, and the three table choices bring "Traditional" to 23, which is cut to the highest.
TEST(StyleProfileTest, EveryElementStaysWithinTheSliderRange) {
    StyleData style = Plain();
    style.partParams[kPartMelody].dissonance = -100;
    // Each of these adds more to "Traditional" than the sample's choice: 23 before the clamp.
    style.scaleCode = 3;
    style.rhythmPattern = 18;
    style.chordStyle = 4;
    const ProfileArray profile = ProfileOf(style);
    EXPECT_EQ(profile[kProfileStable], kProfileLowest);
    EXPECT_EQ(profile[kProfileTraditional], kProfileHighest);
    for (int32_t value : profile) {
        EXPECT_GE(value, kProfileLowest);
        EXPECT_LE(value, kProfileHighest);
    }
}

// The distance is the sum of absolute differences: 20 + 7 + 1 = 28, whichever array holds the
// larger value.
TEST(StyleProfileTest, DistanceSumsTheDifferences) {
    ProfileArray a{};
    ProfileArray b{};
    a[0] = 20;
    b[3] = 7;
    b[10] = 1;
    EXPECT_EQ(ProfileDistance(a, b), 28);
    // This one difference is 4,294,967,295, which does not fit in 32 bits. The sum has to be
    // formed in a wider type and capped at INT32_MAX rather than wrap around.
    b[5] = INT32_MIN;
    a[5] = INT32_MAX;
    EXPECT_EQ(ProfileDistance(a, b), INT32_MAX);
}

} // namespace zep
