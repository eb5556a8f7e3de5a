// Rendering a composed tune to WAVE with the built-in synthesizer, as a multiple of real time, and
// FluidSynth's own command-line renderer on the same file for comparison.
#include "compose/run/ComposerState.h"
#include "compose/run/TuneComposition.h"
#include "convert/OutputConversion.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Random.h"
#include "platform/Platform.h"
#include "platform/SoundFont.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/BuiltinStyles.h"
#include "style/StyleTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / "zep_audio_bench";
    fs::create_directories(folder);
    return folder;
}

// One tune of the first Pops style, composed once: its Standard MIDI File.
const fs::path& ComposedTune() {
    static const fs::path tune = [] {
        zep::InstallQuietPlatform();
        zep::CurrentPlatform().programFolder = ZEP_BUILD_DIR;
        const std::string folder = Folder().string() + "/";
        zep::SetFixedText(zep::AppSettings.OutputFolder, folder);
        zep::SetFixedText(zep::AppSettings.WorkFolder, folder);
        zep::AppSettings.MidiType = 2;
        zep::ComposeMidiType = 2;
        zep::AppMode = zep::kModeConvert;
        zep::StopRequestFlag = 0;
        zep::InitStyleTable();
        zep::SetCurrentStyle(*zep::StyleTableEntry(0, 1));
        zep::SeedRandom(3);
        const fs::path path = Folder() / "tune.mid";
        zep::SetOutputFilePath(path.string());
        zep::ComposerState state;
        std::vector<uint8_t> smf;
        int length = 0;
        return zep::ComposeTune(state, smf, length) == 1 ? path : fs::path();
    }();
    return tune;
}

// Seconds of sound in a 16-bit stereo 44.1 kHz WAVE file with its 44-byte head.
double WaveSeconds(const fs::path& path) {
    std::error_code error;
    const auto bytes = fs::file_size(path, error);
    return error || bytes < 44 ? 0.0 : static_cast<double>(bytes - 44) / (44100.0 * 4);
}

template <typename Render>
void MeasureRealTime(benchmark::State& bench, const fs::path& output, Render render) {
    if (ComposedTune().empty()) {
        bench.SkipWithError("no tune was composed");
        return;
    }
    double sound = 0;
    double wall = 0;
    for (auto _ : bench) {
        const auto start = std::chrono::steady_clock::now();
        if (!render()) {
            bench.SkipWithError("nothing was rendered");
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sound += WaveSeconds(output);
    }
    bench.counters["times real time"] = sound / wall;
    bench.counters["seconds of sound"] = sound / static_cast<double>(bench.iterations());
}

void BM_RenderTuneToWave(benchmark::State& bench) {
    const fs::path output = Folder() / "tune.wav";
    zep::StartAudioExport({});
    MeasureRealTime(bench, output, [&] {
        zep::SetOutputFilePath(output.string());
        return zep::MidiToWaveViaAiff(ComposedTune().string(), Folder().string()) == 1;
    });
}

void BM_FluidSynthCommandLineToWave(benchmark::State& bench) {
    const fs::path output = Folder() / "cli.wav";
    const std::string command = "fluidsynth -ni -q -g 1.3 -r 44100 -o synth.midi-bank-select=gm -F '" +
                                output.string() + "' '" + zep::FindSoundFont({}).string() + "' '" +
                                ComposedTune().string() + "' > /dev/null 2>&1";
    MeasureRealTime(bench, output, [&] { return std::system(command.c_str()) == 0; });
}

} // namespace

BENCHMARK(BM_RenderTuneToWave)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_FluidSynthCommandLineToWave)->Unit(benchmark::kMillisecond)->MinTime(3);
