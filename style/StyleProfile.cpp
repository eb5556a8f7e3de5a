/*
 * Scores a style on eleven scales by adding up small weights. ProfileOf starts a ProfileSum at the
 * middle, adds the contributions of parts, voices, envelopes, key, harmony, rhythm, tempo and
 * bass, and clamps once at the end. It reads only the style given; ComputeStyleProfile stores the
 * result for CurrentStyle in the shared StyleProfile. The one-argument ProfileDistance compares
 * against that stored copy, so it must be computed again after CurrentStyle changes.
 */
#include "style/StyleProfile.h"

#include "style/ProfileWeightTables.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zep {

ProfileArray StyleProfile{};

namespace {

// The element each weight of a profile weight row goes to, in the rows' stored order.
constexpr std::array<int, kProfileWeights> kRowElements = {
    kProfileHappy,   kProfileOrdinary, kProfileTraditional, kProfileStable,
    kProfileEastern, kProfileSouth,    kProfileActive,      kProfileHumanLike,
};
constexpr std::array<int, kVoiceWeights> kVoiceElements = {
    kProfileSolid,     kProfileDistortion, kProfileTraditional, kProfileOrdinary,
    kProfileHumanLike, kProfileSouth,      kProfileEastern,
};

constexpr int32_t kMiddle = 10;
// Envelope values from 55 to 75 are neutral; only values beyond these two bounds count.
constexpr int kSoftEnvelopeAbove = 75;
constexpr int kSolidEnvelopeBelow = 55;
constexpr int32_t kMajorKey = 1;
constexpr int32_t kDrumKitTwo = 2;
constexpr int32_t kDrumKitThree = 3;

class ProfileSum {
public:
    // Full counts upwards from nothing, while the other elements are pushed either way from the
    // middle.
    ProfileSum() {
        values_.fill(kMiddle);
        values_[kProfileFull] = 0;
    }

    void Add(int element, int32_t amount) { values_[static_cast<size_t>(element)] += amount; }

    void AddWeights(const ProfileWeights& weights) {
        for (size_t i = 0; i < weights.size(); ++i)
            Add(kRowElements[i], weights[i]);
    }

    // A key without a row is normal and leaves the sum alone.
    void AddRow(std::span<const ProfileWeightRow> table, int32_t key) {
        if (const ProfileWeightRow* row = FindWeightRow(table, key))
            AddWeights(row->weights);
    }

    void AddVoice(int32_t voice) {
        if (voice < 0 || voice >= kVoiceWeightRows)
            return;
        const VoiceWeights& weights = VoiceWeightTable[static_cast<size_t>(voice)];
        for (size_t i = 0; i < weights.size(); ++i)
            Add(kVoiceElements[i], weights[i]);
    }

    // A sharp envelope sounds solid, a slow one soft.
    void AddEnvelope(const MixerRecord& mixer) {
        // Each stage counts by itself, so one part moves Solid by at most 3. Attack 80, decay 60
        // and release 40 give -1, 0 and +1, which cancel out.
        for (int value : {mixer.attack, mixer.decay, mixer.release}) {
            if (value > kSoftEnvelopeAbove)
                Add(kProfileSolid, -1);
            else if (value < kSolidEnvelopeBelow)
                Add(kProfileSolid, 1);
        }
    }

    // Limits a copy and leaves the running sum as it is. Clamping after each step would lose
    // weight: 10 + 8 + 6 - 5 is 19 here, but 15 if the 24 were first cut to 20.
    ProfileArray Clamped() const {
        ProfileArray out = values_;
        for (int32_t& value : out)
            value = std::clamp(value, kProfileLowest, kProfileHighest);
        return out;
    }

private:
    ProfileArray values_;
};

// Takes the first row whose key is not above tempo / 100, so row order matters: a row standing
// behind one with a smaller key can never be reached. A tempo of 500000 looks for a key of 5000 or
// less. Null when every key is larger.
const ProfileWeightRow* TempoRow(int32_t tempo) {
    uint32_t q = static_cast<uint32_t>(tempo) / 100;
    for (const ProfileWeightRow& row : TempoWeightTable)
        if (static_cast<uint32_t>(row.key) <= q)
            return &row;
    return nullptr;
}

} // namespace

ProfileArray ProfileOf(const StyleData& style) {
    auto voice = [&](int part) { return style.partVoice[part]; };
    auto on = [&](int part) { return voice(part) != kVoiceOff; };
    const int32_t melody = voice(kPartMelody);
    // On with a voice of its own, so that it is heard as a part beside the melody.
    auto apart = [&](int part) { return on(part) && voice(part) != melody; };
    const PartParams& melodyParams = style.partParams[kPartMelody];

    ProfileSum sum;
    struct PartCount {
        int part;
        bool ownVoice;
        int32_t amount;
    };
    // Parts marked true count only with a voice unlike the Melody's. With all seven counted the
    // sum is 22, which the clamp cuts to 20; a Melody alone stays at 0.
    constexpr PartCount kPartCounts[] = {
        {kPartBass, true, 2},         {kPartHarmonyMain, true, 6}, {kPartObligato, true, 2},
        {kPartDrumsSub, false, 2},    {kPartDrumsMain, false, 4},  {kPartHarmonySub, true, 4},
        {kPartEnvironment, false, 2},
    };
    for (const PartCount& count : kPartCounts)
        if (count.ownVoice ? apart(count.part) : on(count.part))
            sum.Add(kProfileFull, count.amount);

    sum.AddVoice(melody);
    sum.AddEnvelope(style.partMixer[kPartMelody]);
    // A harmony on the Melody's voice is skipped, since that voice has been added already. Only
    // the Melody and Harmony(Main) bring in their envelopes; the other two parts add just their
    // voice.
    if (apart(kPartHarmonyMain)) {
        sum.AddVoice(voice(kPartHarmonyMain));
        sum.AddEnvelope(style.partMixer[kPartHarmonyMain]);
    }
    if (apart(kPartHarmonySub))
        sum.AddVoice(voice(kPartHarmonySub));
    if (apart(kPartObligato))
        sum.AddVoice(voice(kPartObligato));

    // Any mode other than 1 takes the -2.
    sum.Add(kProfileHappy, style.keyMode == kMajorKey ? 2 : -2);
    sum.AddRow(ScaleWeightTable, style.scaleCode);

    // Integer division drops the remainder: a dissonance of 5 adds 2, and 1 adds nothing.
    sum.Add(kProfileStable, melodyParams.dissonance / 2);
    sum.AddRow(ChordStyleWeightTable, style.chordStyle);

    // Being on is enough here: a harmony that shares the Melody's voice still plays its pattern.
    for (auto [part, pattern] : {std::pair{kPartHarmonyMain, style.harmonyMainPattern},
                                 std::pair{kPartHarmonySub, style.harmonySubPattern}})
        if (on(part))
            if (const HarmonyPatternRow* row = FindHarmonyPattern(pattern))
                sum.AddWeights(row->weights);

    sum.AddRow(AlgorithmWeightTable, melodyParams.algorithm);

    // Moves two elements in opposite directions: a feel of 7 gives 2, so Ordinary rises by 2 and
    // Active falls by 2.
    const int32_t triplet = style.tripletFeel / 3;
    sum.Add(kProfileOrdinary, triplet);
    sum.Add(kProfileActive, -triplet);
    sum.Add(kProfileActive, on(kPartDrumsMain) ? 3 : -5);
    if (on(kPartDrumsSub))
        sum.Add(kProfileActive, 4);
    if (voice(kPartDrumsMain) == kDrumKitTwo)
        sum.Add(kProfileTraditional, -1);
    else if (voice(kPartDrumsMain) == kDrumKitThree)
        sum.Add(kProfileTraditional, 2);
    // A rhythm pattern is kept while the drums are off, but it must not count then.
    if (on(kPartDrumsMain))
        sum.AddRow(RhythmWeightTable, style.rhythmPattern);

    if (const ProfileWeightRow* row = TempoRow(style.tempo))
        sum.AddWeights(row->weights);

    // The bass kind colours the style even while the Bass is off.
    sum.AddRow(BassWeightTable, style.bassKind);
    return sum.Clamped();
}

void ComputeStyleProfile() {
    StyleProfile = ProfileOf(CurrentStyle);
}

// Two clamped profiles are at most 11 x 20 = 220 apart. Larger sums stop at the int32_t maximum,
// so a far target never wraps round to look near.
int32_t ProfileDistance(const ProfileArray& a, const ProfileArray& b) {
    // A target is the caller's: wide enough that no values overflow.
    int64_t sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int64_t{a[i]} - b[i]);
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

int32_t ProfileDistance(const ProfileArray& target) {
    return ProfileDistance(target, StyleProfile);
}

} // namespace zep
