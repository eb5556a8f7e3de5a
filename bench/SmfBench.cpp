// Reading and writing a large Standard MIDI File: about 80,000 events over 8 tracks, close to all
// the 327,680-byte file image holds (every event has its own status byte, so at least 4 bytes a note
// event).
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kTracks = 8;
constexpr int kNotesPerTrack = 4950; // two events each

zep::MidiF1Data LargeSong() {
    zep::MidiF1Data song(480);
    for (int k = 0; k < kTracks; ++k) {
        auto track =
            std::make_unique<zep::MidiF1TrackData>(zep::MidiF1TrackData::NewWithState(zep::kTrackStateNotes));
        if (k == 0) {
            track->InsertMasterVolume(127);
            track->AppendTempo(500000);
        }
        track->AppendProgramChange(k, k * 8);
        for (int i = 0; i < kNotesPerTrack; ++i) {
            track->AppendNote(k, 120, 48 + (i * 7 + k) % 36, 64 + i % 64, 100);
            if (i % 50 == 0)
                track->AppendControlChange(k, 7, i % 128);
        }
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

std::vector<uint8_t> LargeFile() {
    zep::MidiF1Data song = LargeSong();
    song.NotesToOnOff();
    if (song.Serialize() == 0)
        std::abort();
    auto image = song.Image();
    return std::vector<uint8_t>(image.begin(), image.end());
}

void BM_ReadFormat1(benchmark::State& state) {
    zep::InstallQuietPlatform();
    const std::vector<uint8_t> file = LargeFile();
    int events = 0;
    for (auto _ : state) {
        zep::MidiF1Data song = zep::MidiF1Data::FromBytes(file);
        events = EventCount(song);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["events held"] = events;
}
BENCHMARK(BM_ReadFormat1)->Unit(benchmark::kMillisecond);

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
