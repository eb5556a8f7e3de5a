// Composing and rendering whole tunes from a set of styles: knowledge files, progression, fitting,
// melody, bar list, rendering, the temporary file and the copy into the output folder.
#include "FirstTune.h"
#include "compose/run/TuneComposition.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Random.h"
#include "music/midi/MidiF0Data.h"
#include "platform/Platform.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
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

struct BuiltinStyle {
    int group;
    int slot;
};

std::vector<BuiltinStyle> BuiltinStyles() {
    std::vector<BuiltinStyle> styles;
    for (int group = 0; group < zep::kStyleGroups; ++group) {
        const int count = static_cast<int>(zep::BuiltinStyleDefinitions(group).size());
        for (int slot = 1; slot <= count; ++slot)
            styles.push_back({group, slot});
    }
    return styles;
}

void PrepareBuiltinStyles() {
    PrepareComposing();
    zep::AppSettings.MidiType = 2;
    zep::AppSettings.UseUndefinedVoices = 1;
    zep::InitStyleTable();
}

// The time this thread has run, kernel time (page faults, files) included: on a machine that others
// share the wall clock also counts their work.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One tune of the style at 40 bars from a fresh composer memory, up to the song the batch composer
// gives its player; its time in milliseconds, or -1 when no tune came.
double ComposeFortyBars(const BuiltinStyle& style, uint32_t seed) {
    zep::StyleData entry = *zep::StyleTableEntry(style.group, style.slot);
    entry.tuneBars = 40;
    zep::SetCurrentStyle(entry);
    zep::SeedRandom(seed);
    zep::ComposerState state;
    std::vector<uint8_t> smf;
    int length = 0;
    zep::MidiF0Data played;
    double start = ThreadCpuMs();
    int composed = zep::ComposeTune(state, smf, length, &played);
    double took = ThreadCpuMs() - start;
    return composed == 1 ? took : -1;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Every built-in style in turn at 40 bars, one tune each an iteration, as the batch composer meets
// them; the counter is the median of the styles' times.
void BM_ComposeEveryBuiltinStyle(benchmark::State& bench) {
    PrepareBuiltinStyles();
    const std::vector<BuiltinStyle> styles = BuiltinStyles();
    std::vector<double> times;
    uint32_t seed = 1;
    for (auto _ : bench) {
        for (const BuiltinStyle& style : styles) {
            double ms = ComposeFortyBars(style, seed);
            if (ms < 0) {
                bench.SkipWithError("no tune was composed");
                return;
            }
            times.push_back(ms);
        }
        ++seed;
    }
    bench.counters["styles"] = static_cast<double>(styles.size());
    bench.counters["median ms/tune"] = Median(times);
}

// The same, each tune the first of a process of its own: the process is this program, started
// again with the style's index, and the time is what that process reports for its tune.
void BM_FirstTuneOfFreshProcess(benchmark::State& bench) {
    const size_t styles = BuiltinStyles().size();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<double> times;
    for (auto _ : bench) {
        double total = 0;
        for (size_t index = 0; index < styles; ++index) {
            std::string command =
                "'" + self + "' " + zep::bench::kFirstTuneOption + " " + std::to_string(index);
            FILE* child = popen(command.c_str(), "r");
            double ms = -1;
            if (child == nullptr || std::fscanf(child, "%lf", &ms) != 1)
                ms = -1;
            if (child != nullptr && pclose(child) != 0)
                ms = -1;
            if (ms < 0) {
                bench.SkipWithError("no tune was composed");
                return;
            }
            times.push_back(ms);
            total += ms;
        }
        bench.SetIterationTime(total / 1000);
    }
    bench.counters["styles"] = static_cast<double>(styles);
    bench.counters["median ms/tune"] = Median(times);
}

} // namespace

namespace zep::bench {

int ComposeFirstTuneOfProcess(int styleIndex) {
    std::vector<BuiltinStyle> styles = BuiltinStyles();
    if (styleIndex < 0 || styleIndex >= static_cast<int>(styles.size()))
        return 2;
    PrepareBuiltinStyles();
    double ms = ComposeFortyBars(styles[static_cast<size_t>(styleIndex)], 1);
    if (ms < 0)
        return 1;
    std::printf("%.4f\n", ms);
    return 0;
}

} // namespace zep::bench

BENCHMARK(BM_ComposeEveryBuiltinStyle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTuneOfFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeTune)->DenseRange(0, kStyleCount - 1)->Unit(benchmark::kMillisecond);
