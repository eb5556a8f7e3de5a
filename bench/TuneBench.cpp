// Composing and rendering whole tunes from a set of styles: knowledge files, progression, fitting,
// melody, bar list, rendering, the temporary file and the copy into the output folder.
#include "compose/run/ComposeWorkspace.h"
#include "compose/run/ComposerState.h"
#include "compose/run/TuneComposition.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Random.h"
#include "platform/Platform.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/BuiltinStyles.h"
#include "style/StyleTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct BenchStyle {
    const char* name;
    void (*adjust)(zep::StyleData& style);
};

// Melody and Drums(Main) over 40 bars, in several meters, keys and chord methods.
const BenchStyle kStyles[] = {
    {"4/4 major", [](zep::StyleData&) {}},
    {"3/4 major", [](zep::StyleData& s) { s.meter = 1; }},
    {"7/8 major", [](zep::StyleData& s) { s.meter = 2; }},
    {"4/4 minor",
     [](zep::StyleData& s) {
         s.keyMode = 2;
         s.SetPatternFileName("PATTERN.DB2");
         s.SetResolutFileName("RESOLUT.DB2");
     }},
    {"4/4 motion, second voice, key changes",
     [](zep::StyleData& s) {
         s.progressionMethod = 1;
         s.partParams[zep::kPartMelody].voicing = 1;
         s.enableTranspose = 1;
     }},
    {"4/4 chords of one bar", [](zep::StyleData& s) { s.chordLength = 1; }},
    {"4/4 custom chords", [](zep::StyleData& s) { s.progressionMethod = 8; }},
    {"4/4 doubled melody, chord names", [](zep::StyleData& s) { s.partMixer[zep::kPartMelody].delay = 5; }},
    {"4/4 with both harmony parts",
     [](zep::StyleData& s) {
         s.partVoice[zep::kPartHarmonyMain] = 0;
         s.partVoice[zep::kPartHarmonySub] = 48;
     }},
};
constexpr int kStyleCount = static_cast<int>(std::size(kStyles));

std::string ScratchFolder() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "zep_tune_bench";
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void PrepareComposing() {
    zep::InstallQuietPlatform();
    zep::CurrentPlatform().programFolder = ZEP_BUILD_DIR;
    std::string folder = ScratchFolder();
    zep::SetFixedText(zep::AppSettings.OutputFolder, folder);
    zep::SetFixedText(zep::AppSettings.WorkFolder, folder);
    zep::AppMode = zep::kModeCompose;
    zep::StopRequestFlag = 0;
}

void BM_ComposeTune(benchmark::State& bench) {
    PrepareComposing();

    const BenchStyle& kind = kStyles[bench.range(0)];
    zep::StyleData style{};
    zep::ResetStyleData(style);
    style.chordStyle = 2;
    style.rhythmPattern = 1;
    style.partVoice[zep::kPartDrumsMain] = 0;
    kind.adjust(style);
    zep::FinishStyleData(style);
    zep::SetCurrentStyle(style);
    zep::AppSettings.ChordWriteOn = 1;
    bench.SetLabel(kind.name);
    zep::ComposerState state;
    std::vector<uint8_t> smf;
    int length = 0;
    uint32_t seed = 1;
    int64_t bytes = 0;
    int64_t progressions = 0;
    for (auto _ : bench) {
        zep::SeedRandom(seed++);
        if (zep::ComposeTune(state, smf, length) != 1) {
            bench.SkipWithError("no tune was composed");
            break;
        }
        bytes += length;
        progressions += zep::LastTuneAttempts.progressions;
    }
    bench.counters["bytes per tune"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    bench.counters["progressions per tune"] =
        benchmark::Counter(static_cast<double>(progressions), benchmark::Counter::kAvgIterations);
}

// Every style of one group of the library in turn, one tune each, as the batch composer meets them.
void BM_ComposeBuiltinStyles(benchmark::State& bench) {
    PrepareComposing();
    zep::AppSettings.MidiType = 2;
    zep::AppSettings.UseUndefinedVoices = 1;
    zep::InitStyleTable();
    const int group = static_cast<int>(bench.range(0));
    const int styles = static_cast<int>(zep::BuiltinStyleDefinitions(group).size());
    bench.SetLabel(zep::StyleGroupNames[group]);
    zep::ComposerState state;
    std::vector<uint8_t> smf;
    int length = 0;
    uint32_t seed = 1;
    int64_t bytes = 0;
    for (auto _ : bench) {
        int slot = 1 + static_cast<int>(seed % static_cast<uint32_t>(styles));
        zep::SetCurrentStyle(*zep::StyleTableEntry(group, slot));
        zep::SeedRandom(seed++);
        if (zep::ComposeTune(state, smf, length) != 1) {
            bench.SkipWithError("no tune was composed");
            break;
        }
        bytes += length;
    }
    bench.counters["bytes per tune"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_ComposeBuiltinStyles)->DenseRange(0, zep::kStyleGroups - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeTune)->DenseRange(0, kStyleCount - 1)->Unit(benchmark::kMillisecond);
