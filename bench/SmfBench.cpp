// Reading and writing a format-1 Standard MIDI File of about 300 KB made here: 76,800 events over 8
// tracks, nearly all written in four bytes (a one-byte delta, the status and two data bytes). The
// argument divides the events (1, 4, 16), so that the rows show how the cost grows with the file.
#include "bench/HeapCounter.h"
#include "music/MidiF0Data.h"
#include "music/MidiF1Data.h"
#include "platform/QuietPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kTracks = 8;
constexpr int kFileEvents = 76800;

// Each track: its program, notes one after another (a note-on and a note-off each) and End of
// Track; the first one also sets the master volume and the tempo.
zep::MidiF1Data SongOf(int events) {
    const int perTrack = events / kTracks;
    zep::MidiF1Data song(480);
    for (int k = 0; k < kTracks; ++k) {
        auto track =
            std::make_unique<zep::MidiF1TrackData>(zep::MidiF1TrackData::NewWithState(zep::kTrackStateNotes));
        int others = 2;
        if (k == 0) {
            track->InsertMasterVolume(127);
            track->AppendTempo(500000);
            others = 4;
        }
        track->AppendProgramChange(k, k * 8);
        for (int i = 0; i < (perTrack - others) / 2; ++i)
            track->AppendNote(k, i == 0 ? 0 : 60, 48 + (i * 7 + k) % 36, 64 + i % 64, 60);
        track->AppendEndOfTrack();
        song.AddTrack(std::move(track));
    }
    return song;
}

int EventCount(const zep::MidiF1Data& song) {
    int events = 0;
    for (int k = 0; k < song.trackCount; ++k)
        events += song.tracks[k]->EventCount();
    return events;
}

struct TestFile {
    std::vector<uint8_t> bytes;
    int events = 0; // as the file holds them: note-ons and note-offs apart
};

TestFile FileOf(int events) {
    zep::MidiF1Data song = SongOf(events);
    song.NotesToOnOff();
    TestFile file;
    file.events = EventCount(song);
    if (file.events != events || song.Serialize() == 0)
        std::abort();
    auto image = song.Image();
    file.bytes.assign(image.begin(), image.end());
    return file;
}

TestFile FileForRun(const benchmark::State& state) {
    zep::InstallQuietPlatform();
    return FileOf(kFileEvents / static_cast<int>(state.range(0)));
}

void Write(zep::MidiF1Data& song) {
    song.NotesToOnOff();
    song.Serialize();
    benchmark::DoNotOptimize(song.size);
}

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
        zep::bench::HeapWatch watch;
        Write(song);
        peak = watch.PeakBytes();
    }
    for (auto _ : state) {
        state.PauseTiming();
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
