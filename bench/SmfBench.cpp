// Reading and writing the large Standard MIDI File; the reading also of its half and its quarter.
#include "LargeSmf.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using zep::bench::EventCount;
using zep::bench::LargeFile;

void BM_ReadFormat1(benchmark::State& state) {
    zep::InstallQuietPlatform();
    const std::vector<uint8_t> file = LargeFile(static_cast<int>(state.range(0)));
    int events = 0;
    for (auto _ : state) {
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file);
        events = EventCount(song);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["events held"] = events;
}
BENCHMARK(BM_ReadFormat1)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// Times the writing of the song read from the large file, the reading left out.
template <class Write> void TimeWriting(benchmark::State& state, Write write) {
    zep::InstallQuietPlatform();
    const std::vector<uint8_t> file = LargeFile();
    for (auto _ : state) {
        state.PauseTiming();
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file);
        state.ResumeTiming();
        write(song);
    }
}

void BM_WriteFormat1(benchmark::State& state) {
    TimeWriting(state, [](zep::MidiF1Data& song) {
        song.NotesToOnOff();
        song.Serialize();
        benchmark::DoNotOptimize(song.size);
    });
}
BENCHMARK(BM_WriteFormat1)->Unit(benchmark::kMillisecond);

void BM_MergeAndWriteFormat0(benchmark::State& state) {
    TimeWriting(state, [](zep::MidiF1Data& song) {
        zep::MidiF0Data merged;
        song.ToF0Data(merged);
        merged.NotesToOnOff();
        merged.Serialize();
        benchmark::DoNotOptimize(merged.size);
    });
}
BENCHMARK(BM_MergeAndWriteFormat0)->Unit(benchmark::kMillisecond);

} // namespace
