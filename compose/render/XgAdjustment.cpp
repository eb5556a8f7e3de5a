/*
 * Rewrites the mixer volumes and harmony voices of the current style in place, so a second call on
 * the same style shifts them again. The batch run calls it once after each style pick, before
 * composing.
 */
#include "compose/render/XgAdjustment.h"

#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "style/StyleTable.h"

namespace zep {

namespace {
constexpr int32_t kAdjusted = 10;
constexpr int32_t kDistortionGuitar = 30;
constexpr int32_t kOverdriveGuitar = 29;
constexpr uint8_t kDrumCut = 20;
constexpr uint8_t kLeadBoost = 10;
// Volumes from here up are left alone, so the boost never leaves the controller range.
constexpr uint8_t kBoostCeiling = 118;
} // namespace

int32_t AdjustPartsForXg() {
    int32_t type = LoadSetting(AppSettings.MidiType);
    if (type != kOutputSmfXg)
        return type;
    uint8_t& drums = CurrentStyle.partMixer[kPartDrumsMain].volume;
    // A volume of 20 or less stays as it is; 21 becomes 1, so the unsigned byte never wraps.
    if (drums > kDrumCut)
        drums -= kDrumCut;
    for (int part : {kPartHarmonyMain, kPartHarmonySub})
        if (CurrentStyle.partVoice[part] == kDistortionGuitar)
            CurrentStyle.partVoice[part] = kOverdriveGuitar;
    for (int part : {kPartHarmonyMain, kPartMelody}) {
        uint8_t& volume = CurrentStyle.partMixer[part].volume;
        // The highest volume still raised is 117, which becomes 127.
        if (volume < kBoostCeiling)
            volume += kLeadBoost;
    }
    return kAdjusted;
}

} // namespace zep
