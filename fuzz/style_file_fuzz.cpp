// Any bytes as a style file: loaded by their length into the current style, made current, mixed
// with a second load of themselves, and worked on by what the random styles draw.
#include "music/common/Random.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/GridRandomizers.h"
#include "style/MelodyFigures.h"
#include "style/StyleFiles.h"
#include "style/StyleMixing.h"
#include "style/StyleRandomizers.h"
#include "style/StyleTable.h"

#include <cstdint>
#include <memory>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    zep::SeedRandom(static_cast<uint32_t>(size));
    std::span<const uint8_t> bytes(data, size);

    zep::ResetStyleData(zep::CurrentStyle);
    if (zep::LoadStyleImage(zep::CurrentStyle, bytes) != zep::kStyleLoaded)
        return 0;
    auto partner = std::make_unique<zep::StyleData>();
    zep::ResetStyleData(*partner);
    zep::LoadStyleImage(*partner, bytes);
    zep::SetCurrentStyle(zep::CurrentStyle);
    zep::MixStyles(*partner);

    zep::StyleData& style = *partner;
    zep::RiffFigure figure;
    zep::GenerateRiffFigure(figure, style);
    zep::RandomizeMainHarmonyGrid(style);
    zep::RandomizeSubHarmonyGrid(style);
    zep::RandomizeBassGrid(style);
    zep::RandomizeDrumGrid(style);
    zep::RandomizeMixerLevels(style);
    for (int part : {zep::kPartMelody, zep::kPartBass, zep::kPartHarmonyMain})
        zep::RandomizeVoice(style, part, 0);
    zep::RandomizeHealingVoices(style);
    zep::FinishStyleData(style);
    return 0;
}
