/*
 * Searches for settings whose profile comes near a target, by trial on the global CurrentStyle:
 * write a candidate, recompute StyleProfile, measure the distance. A whole style from the table
 * gives the start, then its options are settled one after another. Each choice stays fixed while
 * the next is searched, so the order affects the result and the best combination overall is not
 * guaranteed. Ties are settled at random, so equal calls can end differently.
 */
#include "style/StyleMatching.h"

#include "music/common/Random.h"
#include "style/ProfileWeightTables.h"
#include "style/StyleTable.h"

#include <array>
#include <cstdlib>

namespace zep {

namespace {

constexpr int32_t kFarAway = 30000;
constexpr HarmonyPatternType kStoredRiffPattern = 41;
constexpr int kProgramCount = 128;
// Higher programs are effects and sound no bass.
constexpr int32_t kHighestBassProgram = 111;

bool CoinSaysYes() {
    return RandomBetween(1, 2) == 1;
}

// The candidates of one search, in the order they are tried.
class Candidates {
public:
    // Keys beyond the 128th are dropped silently; the room is just enough for programs 0 to 127.
    void Add(int32_t key) {
        if (count_ < keys_.size())
            keys_[count_++] = key;
    }
    // The span points into this object and must not outlive it.
    std::span<const int32_t> Keys() const { return {keys_.data(), count_}; }

private:
    std::array<int32_t, kProgramCount> keys_{};
    size_t count_ = 0;
};

Candidates KeysOf(std::span<const ProfileWeightRow> table) {
    Candidates out;
    for (const ProfileWeightRow& row : table)
        out.Add(row.key);
    return out;
}

// Only types that play something: one without a figure, or the stored riff when there is none,
// would leave the part silent.
Candidates PlayableHarmonyPatterns(const StyleData& style) {
    Candidates out;
    for (const HarmonyPatternRow& row : HarmonyPatternTable) {
        if (!HarmonyPatternHasWriter(row.code))
            continue;
        if (row.code == kStoredRiffPattern && !HasStoredRiff(style))
            continue;
        out.Add(row.code);
    }
    return out;
}

Candidates ProgramsUpTo(int32_t highest) {
    Candidates out;
    for (int32_t program = 0; program <= highest; ++program)
        out.Add(program);
    return out;
}

} // namespace

void MatchStyleToProfile() {
    // A copy is needed because each trial below overwrites StyleProfile, which holds the target on
    // entry.
    const ProfileArray target = StyleProfile;
    LoadNearestStyle(target);
    MatchStyleOptions(target);
    // The searches leave StyleProfile as the last candidate tried made it, so it is computed once
    // more for the style finally chosen.
    ComputeStyleProfile();
}

// Overwrites the current style with one table entry after another, so nothing of the style held
// before the call remains.
void LoadNearestStyle(const ProfileArray& target) {
    int32_t bestDifference = kFarAway;
    int32_t bestSum = kFarAway;
    int best = 0;
    for (int i = 0; i < kStyleTableSize; ++i) {
        SetCurrentStyle(StyleTable[i]);
        ComputeStyleProfile();
        int32_t difference = std::abs(target[kProfileFull] - StyleProfile[kProfileFull]);
        int32_t sum = ProfileDistance(target);
        // The full-profile entry ranks first and the overall distance only breaks its ties:
        // difference 3 with sum 90 beats difference 4 with sum 10. The coin is tossed only when
        // both are equal. Of three entries tied for best, the last wins half the time and the
        // first two a quarter each.
        bool nearer = difference < bestDifference ||
                      (difference == bestDifference && (sum < bestSum || (sum == bestSum && CoinSaysYes())));
        if (nearer) {
            bestDifference = difference;
            bestSum = sum;
            best = i;
        }
    }
    // After the loop the last entry of the table is current, so the best one has to be set again.
    SetCurrentStyle(StyleTable[best]);
}

// The field has to belong to CurrentStyle, because that is what gets scored; a field elsewhere
// would make all candidates look alike. An empty list leaves it unchanged.
void NearestOptionValue(const ProfileArray& target, std::span<const int32_t> candidates, int32_t& field) {
    if (candidates.empty())
        return;
    int32_t best = kFarAway;
    size_t bestIndex = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        field = candidates[i];
        ComputeStyleProfile();
        int32_t sum = ProfileDistance(target);
        if (sum < best || (sum == best && CoinSaysYes())) {
            best = sum;
            bestIndex = i;
        }
    }
    // The field still holds the last candidate tried, not the best.
    field = candidates[bestIndex];
}

void MatchPartVoices(const ProfileArray& target) {
    int32_t* voices = CurrentStyle.partVoice;
    constexpr int kFollowers[] = {kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass};
    // Noted before any search, since the Melody's own search replaces the voice compared here.
    bool shared[kPartDrumsMain + 1] = {};
    for (int part : kFollowers)
        shared[part] = voices[part] == voices[kPartMelody];
    // The Bass shares only a voice that a bass may have; otherwise it is searched in its own turn.
    auto follows = [&](int part) { return part != kPartBass || voices[kPartMelody] <= kHighestBassProgram; };

    const Candidates programs = ProgramsUpTo(kProgramCount - 1);
    const Candidates bassPrograms = ProgramsUpTo(kHighestBassProgram);
    for (int part : {kPartMelody, kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass}) {
        if (voices[part] == kVoiceOff)
            continue;
        // Parts that took the Melody's new voice are done. If Melody and Bass share 40 and the
        // Melody ends at 50, the Bass gets 50 and is skipped here; if it ends at 120, the Bass
        // keeps 40 and is searched over 0 to 111.
        if (part != kPartMelody && voices[part] == voices[kPartMelody] && follows(part))
            continue;
        NearestOptionValue(target, (part == kPartBass ? bassPrograms : programs).Keys(), voices[part]);
        // The followers change only after the Melody's search, so its candidates were scored with
        // the followers' old voices.
        if (part == kPartMelody)
            for (int follower : kFollowers)
                if (shared[follower] && follows(follower))
                    voices[follower] = voices[kPartMelody];
    }
}

void MatchStyleOptions(const ProfileArray& target) {
    StyleData& style = CurrentStyle;
    const Candidates patterns = PlayableHarmonyPatterns(style);
    NearestOptionValue(target, patterns.Keys(), style.harmonyMainPattern);
    NearestOptionValue(target, patterns.Keys(), style.harmonySubPattern);
    // The temporary list lives until the whole call ends, so its span stays valid throughout the
    // search.
    NearestOptionValue(target, KeysOf(BassWeightTable).Keys(), style.bassKind);
    NearestOptionValue(target, KeysOf(RhythmWeightTable).Keys(), style.rhythmPattern);
    NearestOptionValue(target, KeysOf(ScaleWeightTable).Keys(), style.scaleCode);
    NearestOptionValue(target, KeysOf(ChordStyleWeightTable).Keys(), style.chordStyle);
    MatchPartVoices(target);
    DrawWizardMixerLevels();
}

// Replaces only the levels listed. Others, such as the chorus of Harmony(Sub), stay as the chosen
// style has them.
void DrawWizardMixerLevels() {
    struct Draw {
        int part;
        // A pointer to the member lets one loop fill volume, chorus, reverb and brightness alike.
        uint8_t MixerRecord::*field;
        int low;
        int high;
    };
    constexpr Draw kDraws[] = {
        {kPartHarmonyMain, &MixerRecord::volume, 80, 100},
        {kPartHarmonySub, &MixerRecord::volume, 80, 100},
        {kPartMelody, &MixerRecord::volume, 100, 120},
        {kPartBass, &MixerRecord::volume, 80, 110},
        {kPartObligato, &MixerRecord::volume, 80, 110},
        {kPartDrumsSub, &MixerRecord::volume, 70, 100},
        {kPartDrumsMain, &MixerRecord::volume, 50, 90},
        {kPartHarmonyMain, &MixerRecord::chorus, 50, 80},
        {kPartMelody, &MixerRecord::chorus, 40, 90},
        {kPartBass, &MixerRecord::chorus, 40, 90},
        {kPartObligato, &MixerRecord::chorus, 40, 90},
        {kPartDrumsSub, &MixerRecord::chorus, 40, 90},
        {kPartDrumsMain, &MixerRecord::chorus, 40, 90},
        {kPartHarmonyMain, &MixerRecord::reverb, 30, 100},
        {kPartMelody, &MixerRecord::reverb, 20, 110},
        {kPartBass, &MixerRecord::reverb, 40, 90},
        {kPartObligato, &MixerRecord::reverb, 40, 90},
        {kPartDrumsSub, &MixerRecord::reverb, 40, 90},
        {kPartDrumsMain, &MixerRecord::reverb, 40, 90},
        {kPartMelody, &MixerRecord::brightness, 40, 90},
        {kPartObligato, &MixerRecord::brightness, 40, 90},
        {kPartBass, &MixerRecord::brightness, 40, 90},
        {kPartHarmonyMain, &MixerRecord::brightness, 40, 90},
    };
    // One number is drawn per row in table order, so moving rows changes which field gets which
    // draw. All limits lie below 128 and fit the byte.
    for (const Draw& draw : kDraws)
        CurrentStyle.partMixer[draw.part].*draw.field =
            static_cast<uint8_t>(RandomBetween(draw.low, draw.high));
}

} // namespace zep
