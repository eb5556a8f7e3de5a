// Reading and writing the large Standard MIDI File (about 320 KB, 80,000 events); the argument
// divides its notes (16, 4, 1), so that the rows show how the cost grows with the file.
#include "LargeSmf.h"
#include "HeapCounter.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using zep::bench::EventCount;

struct TestFile {
    std::vector<uint8_t> bytes;
    int events = 0; // as the file holds them: note-ons and note-offs apart
};

// The song is built twice from the same divisor: one copy is split into note-ons and note-offs
// only to be counted, the other comes as bytes. The split has to come before the count, so that
// the number matches the events the file holds.
TestFile FileForRun(const benchmark::State& state) {
    zep::InstallQuietPlatform();
    const int part = static_cast<int>(state.range(0));
    zep::MidiF1Data song = zep::bench::LargeSong(part);
    song.NotesToOnOff();
    TestFile file;
    file.events = EventCount(song);
    file.bytes = zep::bench::LargeFile(part);
    return file;
}

// Changes the song in place, so the loops below hand in a newly read one each time. Passing the
// size to DoNotOptimize keeps the compiler from dropping the work.
void Write(zep::MidiF1Data& song) {
    song.NotesToOnOff();
    song.Serialize();
    benchmark::DoNotOptimize(song.size);
}

// Called after the timed loop, when iterations() holds the full count. All events together are
// divided by the measured time: 10 runs of 80,000 events in 0.5 s show 1.6 million events/s.
void Report(benchmark::State& state, const TestFile& file) {
    const double events = static_cast<double>(file.events);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
    state.counters["events"] = events;
    state.counters["events/s"] =
        benchmark::Counter(events * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The heap's peak of one run, beyond what was held before it, per event of the file.
void ReportPeak(benchmark::State& state, const TestFile& file, int64_t peakBytes) {
    Report(state, file);
    state.counters["peak heap/event"] = static_cast<double>(peakBytes) / file.events;
}

void BM_ReadFormat1(benchmark::State& state) {
    const TestFile file = FileForRun(state);
    int64_t peak = 0;
    {
        // The peak comes from one run ahead of the timed loop. The watch starts before the song
        // exists, so the song's own storage counts.
        zep::bench::HeapWatch watch;
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        peak = watch.PeakBytes();
    }
    for (auto _ : state) {
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        benchmark::DoNotOptimize(song.trackCount);
    }
    ReportPeak(state, file, peak);
}

// The song is read before each run of the writer, the reading left out of the time.
void BM_WriteFormat1(benchmark::State& state) {
    const TestFile file = FileForRun(state);
    int64_t peak = 0;
    {
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        // Started after the read, so the peak shows what writing adds to a song already in memory.
        zep::bench::HeapWatch watch;
        Write(song);
        peak = watch.PeakBytes();
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The song lives until the end of the loop body, when the clock runs again, so freeing it
        // is part of the time.
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        state.ResumeTiming();
        Write(song);
    }
    ReportPeak(state, file, peak);
}

void BM_ReadWriteFormat1(benchmark::State& state) {
    const TestFile file = FileForRun(state);
    int64_t peak = 0;
    {
        // Started before the read, so the peak covers the song and its writing together.
        zep::bench::HeapWatch watch;
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        Write(song);
        peak = watch.PeakBytes();
    }
    for (auto _ : state) {
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        Write(song);
    }
    ReportPeak(state, file, peak);
}

void BM_MergeAndWriteFormat0(benchmark::State& state) {
    const TestFile file = FileForRun(state);
    for (auto _ : state) {
        state.PauseTiming();
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file.bytes);
        state.ResumeTiming();
        // A new target for each run, so nothing merged earlier is carried over; merging, splitting
        // and writing are all timed.
        zep::MidiF0Data merged;
        song.ToF0Data(merged);
        merged.NotesToOnOff();
        merged.Serialize();
        benchmark::DoNotOptimize(merged.size);
    }
    Report(state, file);
}

void FileSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(16)->Arg(4)->Arg(1)->ArgName("divisor")->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ReadFormat1)->Apply(FileSizes);
BENCHMARK(BM_WriteFormat1)->Apply(FileSizes);
BENCHMARK(BM_ReadWriteFormat1)->Apply(FileSizes);
BENCHMARK(BM_MergeAndWriteFormat0)->Arg(1)->ArgName("divisor")->Unit(benchmark::kMillisecond);
