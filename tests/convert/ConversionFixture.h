#pragma once

#include "music/common/AppSettings.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace zep::test {

// A conversion into folders of the test's own with every optional pass off (pitch-bend and
// 16-channel files, watermark, loop markers, copyright dialog, drum packing, rhythm and same-tone
// edits); the settings, the output type and the conversion window are put back afterwards.
class ConversionFixture : public ::testing::Test {
protected:
    ConversionFixture();
    ~ConversionFixture() override;

    TestPlatform platform;
    TempFolder folder;
    std::filesystem::path source = folder / "song.mid";
    std::filesystem::path work = folder / "work";
    int32_t savedType;
    AppSettingsBlock savedSettings = AppSettings;
};

} // namespace zep::test
