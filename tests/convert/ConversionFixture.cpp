/*
 * Gives a conversion test its own folders and fixed global settings, and afterwards puts back the
 * values that were copied before the constructor's body changed them.
 */
#include "tests/convert/ConversionFixture.h"

#include "convert/ConversionUi.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "music/common/FixedText.h"

namespace zep::test {

ConversionFixture::ConversionFixture() : savedType(OutputType.load()) {
    std::filesystem::create_directories(work);
    SetFixedText(AppSettings.WorkFolder, work.string() + "/");
    SetFixedText(AppSettings.OutputFolder, folder.Path().string() + "/");
    AppSettings.ConvertPitchBend = 0;
    AppSettings.Make16ChannelFirst = 0;
    AppSettings.WatermarkOn = 0;
    AppSettings.UseLoopMarker = 0;
    AppSettings.ShowCopyrightDialog = 0;
    AppSettings.PackDrum = 0;
    AppSettings.EnhanceRhythm = 0;
    AppSettings.OmitSameTone = 0;
    AppSettings.WarningSize = 100000;
}

// The body runs before the members are destroyed, so the saved copies can still be read here.
ConversionFixture::~ConversionFixture() {
    InstallConversionUi(nullptr);
    OutputType = savedType;
    AppSettings = savedSettings;
    SetOutputFilePath("");
}

} // namespace zep::test
