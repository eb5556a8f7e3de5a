#pragma once

#include "compose/run/TuneComposition.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "convert/OutputConversion.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Random.h"
#include "music/midi/MidiF0Data.h"
#include "style/StyleData.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/AppFlagsGuard.h"
#include "support/ComposeStateGuard.h"
#include "support/RecordingComposeDisplay.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zep::test {

// Whole tunes from the shipped knowledge files into scratch output and work folders, tune number 7,
// with recording boxes and display; what composing changes is put back afterwards.
class TuneFixture : public ::testing::Test {
protected:
    TuneFixture() {
        CurrentPlatform().programFolder = ZEP_BUILD_DIR;
        SetFixedText(AppSettings.OutputFolder, output.Path().string() + "/");
        SetFixedText(AppSettings.WorkFolder, work.Path().string() + "/");
        AppSettings.TuneNumber = 7;
        Workspace.SetOutputNumber(7);
        StopRequestFlag = 0;
        BatchRunFlag = 1;
        SetOutputFilePath("");
    }
    ~TuneFixture() override {
        Workspace.SetOutputNumber(0);
        Workspace.Reset();
        Workspace.ClearChordList();
        StopRequestFlag = 0;
        BatchRunFlag = 0;
        SetOutputFilePath("");
    }

    // A style of melody and drums in the meter (0 4/4, 1 3/4, 2 7/8), made current.
    static void UseTestStyle(int meter, int tuneBars = 16) {
        StyleData style{};
        ResetStyleData(style);
        style.meter = meter;
        style.tuneBars = tuneBars;
        style.chordStyle = 2;
        style.tempo = 600000;
        style.rhythmPattern = 1;
        style.partVoice[kPartDrumsMain] = 0;
        style.SetStyleName(meter == 0 ? "Test 4/4" : meter == 1 ? "Test 3/4" : "Test 7/8");
        FinishStyleData(style);
        SetCurrentStyle(style);
    }

    // Composes with the seed and a fresh composer state.
    int Compose(uint32_t seed, MidiF0Data* played = nullptr) {
        SeedRandom(seed);
        ComposerState fresh;
        return ComposeTune(fresh, smf, length, played);
    }

    std::filesystem::path TunePath() const { return output / "MYMIDI07.MID"; }
    std::filesystem::path TemporaryPath() const { return work / "temp.mid"; }

    AppFlagsGuard flags;
    ComposeStateGuard guard;
    TestPlatform platform;
    RecordingComposeDisplay display;
    TempFolder output;
    TempFolder work;
    std::vector<uint8_t> smf;
    int length = 0;
};

// Tunes of the built-in styles as the default settings define them (General MIDI, the option
// "Undefined" on); the table is defined anew before and after.
class BuiltinStyleTuneFixture : public TuneFixture {
protected:
    BuiltinStyleTuneFixture() {
        AppSettings.MidiType = 2;
        AppSettings.UseUndefinedVoices = 1;
        InitStyleTable();
    }
    ~BuiltinStyleTuneFixture() override { InitStyleTable(); }
};

} // namespace zep::test
