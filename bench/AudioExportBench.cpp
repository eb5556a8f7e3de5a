// Rendering a composed tune to WAVE with the built-in synthesizer, as a multiple of real time, and
// FluidSynth's own command-line renderer on the same file for comparison; a song of 58 minutes to
// WAVE with the memory it takes (run it alone: the heap of other rows stays with the process).
#include "HeapCounter.h"
#include "compose/run/TuneComposition.h"
#include "compose/shared/ComposerState.h"
#include "convert/OutputConversion.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Random.h"
#include "platform/Platform.h"
#include "platform/SoundFont.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder is made on demand, so a caller can write into it at once. All rows share it, and
// files of the same name replace those of earlier runs.
fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / "zep_audio_bench";
    fs::create_directories(folder);
    return folder;
}

// One tune of the first Pops style, composed once: its Standard MIDI File.
const fs::path& ComposedTune() {
    // The lambda runs at the first call only; later calls get the same path. A failure is kept
    // too, as an empty path, which the tune rows check before they render. The platform and
    // settings made here stay in force for the rows that follow.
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
        // A fixed seed, so that the random choices start from the same point in each process and
        // timings can be compared.
        zep::SeedRandom(3);
        const fs::path path = Folder() / "tune.mid";
        zep::SetOutputFilePath(path.string());
        zep::ComposerState state;
        std::vector<uint8_t> smf;
        int length = 0;
        // Callers read the tune from the file at this path; the bytes in smf are dropped.
        return zep::ComposeTune(state, smf, length) == 1 ? path : fs::path();
    }();
    return tune;
}

// Seconds of sound in a 16-bit stereo 44.1 kHz WAVE file with its 44-byte head.
double WaveSeconds(const fs::path& path) {
    // A missing file, or one shorter than its head, counts as 0 seconds; the size is unsigned, so
    // subtracting 44 from less would wrap to a huge number. A frame is two samples of two bytes,
    // so a file of 352,844 bytes gives 352,800 / 176,400 = 2 seconds.
    std::error_code error;
    const auto bytes = fs::file_size(path, error);
    return error || bytes < 44 ? 0.0 : static_cast<double>(bytes - 44) / (44100.0 * 4);
}

// Runs render, which returns true on success and must write the file named by output, once per
// iteration. The tune is asked for before the loop, so composing it is not part of the timing.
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
        // Only the rendering is inside this clock; the size of the file is read afterwards.
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sound += WaveSeconds(output);
    }
    // Both are totals over the iterations: two renderings of a 60-second tune in 3 seconds of wall
    // time give 120 / 3 = 40 times real time, and 120 / 2 = 60 seconds of sound.
    bench.counters["times real time"] = sound / wall;
    bench.counters["seconds of sound"] = sound / static_cast<double>(bench.iterations());
}

void BM_RenderTuneToWave(benchmark::State& bench) {
    const fs::path output = Folder() / "tune.wav";
    zep::StartAudioExport({});
    MeasureRealTime(bench, output, [&] {
        return zep::MidiToWaveViaAiff(ComposedTune().string(), Folder().string(), output.string()) == 1;
    });
}

// Each iteration starts a new process that loads the SoundFont again, so its time holds that
// start-up as well as the rendering. The rate of 44100 must stay as it is, because WaveSeconds
// reckons with it.
void BM_FluidSynthCommandLineToWave(benchmark::State& bench) {
    const fs::path output = Folder() / "cli.wav";
    // The options turn off MIDI input and the command shell, so the program ends by itself after
    // writing the file. The single quotes keep paths with spaces in one piece.
    const std::string command = "fluidsynth -ni -q -g 1.3 -r 44100 -o synth.midi-bank-select=gm -F '" +
                                output.string() + "' '" + zep::FindSoundFont({}).string() + "' '" +
                                ComposedTune().string() + "' > /dev/null 2>&1";
    MeasureRealTime(bench, output, [&] { return std::system(command.c_str()) == 0; });
}

// A Standard MIDI File of the minutes at 120 beats a minute: a three-note piano chord held for each
// beat, a bass note and a hi-hat on every beat.
fs::path LongSong(int minutes) {
    // Program changes at tick 0: program 0 on channel 0 for the chords and program 33 on channel 1
    // for the bass, counted from 0.
    std::vector<uint8_t> events{0x00, 0xC0, 0x00, 0x00, 0xC1, 0x21};
    // No tempo event is written, so the standard's default of 120 beats a minute holds: 58 minutes
    // make 6,960 beats.
    const int beats = minutes * 120;
    for (int beat = 0; beat < beats; ++beat) {
        // The root rises by two semitones every four beats and starts over after sixteen: 48 for
        // beats 0 to 3, then 50, 52, 54, and 48 again at beat 16.
        const uint8_t root = static_cast<uint8_t>(48 + (beat / 4 % 4) * 2);
        // Five note-ons of four bytes, all with delta time 0, so they sound together: the major
        // triad root, root + 4 and root + 7, the bass an octave below the root, and the hi-hat on
        // channel 9, the drum channel.
        const uint8_t on[] = {0x00,
                              0x90,
                              root,
                              80,
                              0x00,
                              0x90,
                              static_cast<uint8_t>(root + 4),
                              80,
                              0x00,
                              0x90,
                              static_cast<uint8_t>(root + 7),
                              80,
                              0x00,
                              0x91,
                              static_cast<uint8_t>(root - 12),
                              90,
                              0x00,
                              0x99,
                              42,
                              70};
        // 96 ticks later the beat ends.
        const uint8_t off[] = {0x60,
                               0x80,
                               root,
                               0,
                               0x00,
                               0x80,
                               static_cast<uint8_t>(root + 4),
                               0,
                               0x00,
                               0x80,
                               static_cast<uint8_t>(root + 7),
                               0,
                               0x00,
                               0x81,
                               static_cast<uint8_t>(root - 12),
                               0,
                               0x00,
                               0x89,
                               42,
                               0};
        // Each beat adds 20 + 20 bytes, so the 6,960 beats of 58 minutes take 278,400.
        events.insert(events.end(), std::begin(on), std::end(on));
        events.insert(events.end(), std::begin(off), std::end(off));
    }
    // The end-of-track event belongs to the track chunk, so it must be added before the length is
    // taken.
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    // Format 0, one track, 96 ticks a quarter; the 0x60 in the note-offs is one beat only with
    // this division.
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    // The chunk length goes out with its highest byte first: 278,410 bytes for 58 minutes become
    // 00 04 3F 8A.
    for (int shift : {24, 16, 8, 0})
        file.push_back(static_cast<uint8_t>(events.size() >> shift));
    file.insert(file.end(), events.begin(), events.end());
    const fs::path path = Folder() / ("song" + std::to_string(minutes) + ".mid");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

// The resident set (VmRSS) or its high-water mark (VmHWM) of the process, in bytes.
int64_t StatusBytes(const std::string& field) {
    // Looks for the line that starts with the field and a colon. The number is given in kB, and
    // stoll skips the blanks before it and stops at the unit: 2048 kB gives 2,097,152. The result
    // is 0 when there is no such line or file.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// Makes its own settings instead of relying on ComposedTune, so that a long-song row can run
// alone.
void ExportLongSong(benchmark::State& bench, const fs::path& song) {
    zep::InstallQuietPlatform();
    const std::string folder = Folder().string() + "/";
    zep::SetFixedText(zep::AppSettings.WorkFolder, folder);
    zep::ComposeMidiType = 2;
    zep::StopRequestFlag = 0;
    zep::StartAudioExport({});
    // The files of the last run stay for a look with other tools.
    const fs::path output = Folder() / (song.stem().string() + ".wav");
    double peakHeap = 0, peakResident = 0, peakProcess = 0, wall = 0, sound = 0;
    int result = 0;
    for (auto _ : bench) {
        std::error_code error;
        // Without this a failed export would be credited with the sound of an older file. The
        // error code keeps a missing file from throwing.
        fs::remove(output, error);
        fs::remove(Folder() / "temp.aiff", error);
        // The high-water mark starts again from what the process holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        // Taken before the export as the base of the growth: 300 MB here and a high-water mark of
        // 420 MB give a growth of 120 MB and a peak of 420 MB.
        const int64_t resident = StatusBytes("VmRSS");
        // A new watch in each iteration starts its count at zero. It sees only operator new and
        // delete; what a library takes straight from malloc shows in the resident figures alone.
        zep::bench::HeapWatch heap;
        const auto start = std::chrono::steady_clock::now();
        result = zep::MidiToWaveViaAiff(song.string(), Folder().string(), output.string());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakHeap = std::max(peakHeap, static_cast<double>(heap.PeakBytes()));
        const auto highWater = static_cast<double>(StatusBytes("VmHWM"));
        peakResident = std::max(peakResident, highWater - static_cast<double>(resident));
        peakProcess = std::max(peakProcess, highWater);
        sound += WaveSeconds(output);
    }
    const double mb = 1024.0 * 1024.0;
    // The result of the last run. A failed export is reported here and does not skip the row, so
    // its memory figures can still be read.
    bench.counters["written"] = result;
    bench.counters["seconds of sound"] = sound / static_cast<double>(bench.iterations());
    bench.counters["times real time"] = wall > 0 ? sound / wall : 0;
    bench.counters["peak heap MB"] = peakHeap / mb;
    bench.counters["peak RSS growth MB"] = peakResident / mb;
    bench.counters["peak RSS MB"] = peakProcess / mb;
}

// The song is written before the timed loop. Its 3,480 seconds at 176,400 bytes each come to about
// 614 MB of samples, so an export that held them all in memory would show in the peaks.
void BM_FiftyEightMinutesToWave(benchmark::State& bench) {
    ExportLongSong(bench, LongSong(58));
}

// 37 bytes: a note held for 2^28 - 1 ticks, some 388 hours.
void BM_OneHugeDeltaToWave(benchmark::State& bench) {
    // FF FF FF 7F is the largest delta time that four bytes can state. At 192 ticks a second it
    // lasts about 1,398,101 seconds, or some 247 GB of samples, far more than the 32-bit sizes of
    // a WAVE file can express.
    const std::vector<uint8_t> file{'M',  'T',  'h',  'd',  0,    0,  0, 6,    0,    0,    0,    1,  0,
                                    96,   'M',  'T',  'r',  'k',  0,  0, 0,    15,   0x00, 0x90, 60, 100,
                                    0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    const fs::path path = Folder() / "huge.mid";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ExportLongSong(bench, path);
}

} // namespace

// Repeated for at least 3 seconds, to even out the single runs.
BENCHMARK(BM_RenderTuneToWave)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_FluidSynthCommandLineToWave)->Unit(benchmark::kMillisecond)->MinTime(3);
// One iteration is fixed, as a run is long and its memory peaks are wanted, not an average.
BENCHMARK(BM_FiftyEightMinutesToWave)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_OneHugeDeltaToWave)->Unit(benchmark::kMillisecond)->Iterations(1);
