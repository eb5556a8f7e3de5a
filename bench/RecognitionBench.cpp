// Chord recognition of a long song: 1,800 windows of two beats at 480 ticks a quarter, a bass, a
// piano holding four-note chords and a melody, about 40,000 notes in all; and the channel analysis
// of a song whose notes never end (no note-offs), where every note overlaps all that follow.
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordRecognition.h"
#include "platform/fakes/QuietPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDivision = 480;
constexpr int kWindows = 1800;

std::unique_ptr<zep::MidiF1TrackData> NewTrack() {
    return std::make_unique<zep::MidiF1TrackData>(zep::MidiF1TrackData::NewWithState(zep::kTrackStateNotes));
}

zep::MidiF1Data LongSong() {
    constexpr int roots[] = {0, 9, 5, 7};
    zep::MidiF1Data song(kDivision);
    auto bass = NewTrack();
    auto piano = NewTrack();
    auto melody = NewTrack();
    bass->AppendProgramChange(1, 33);
    melody->AppendProgramChange(0, 73);
    for (int w = 0; w < kWindows; ++w) {
        int root = roots[(w / 2) % 4];
        bass->AppendNote(1, w == 0 ? 0 : 2 * kDivision, 36 + root, 100, 2 * kDivision);
        for (int k = 0; k < 4; ++k)
            piano->AppendNote(2, k == 0 && w > 0 ? 2 * kDivision : 0, 60 + root + k * 3, 90, 2 * kDivision);
        for (int q = 0; q < 8; ++q)
            melody->AppendNote(0, w == 0 && q == 0 ? 0 : kDivision / 4, 72 + root + q % 5, 100,
                               kDivision / 4);
    }
    for (auto* track : {&bass, &piano, &melody}) {
        (*track)->AppendEndOfTrack();
        song.AddTrack(std::move(*track));
    }
    return song;
}

void BM_DetectChordsToMarkers(benchmark::State& state) {
    zep::InstallQuietPlatform();
    for (auto _ : state) {
        state.PauseTiming();
        zep::MidiF1Data song = LongSong();
        state.ResumeTiming();
        int window = 0;
        benchmark::DoNotOptimize(zep::DetectChordsToMarkers(song, {}, {}, window));
    }
}
BENCHMARK(BM_DetectChordsToMarkers)->Unit(benchmark::kMillisecond);

void BM_AnalyzeNotesThatNeverEnd(benchmark::State& state) {
    zep::InstallQuietPlatform();
    zep::MidiF0Data song = zep::MidiF0Data::WithStateAndDivision(zep::kTrackStateNotes, kDivision);
    for (int i = 0; i < 40000; ++i)
        song.track->AppendNote(i % 8, kDivision / 4, 40 + i % 40, 100, 1 << 30);
    song.track->AppendEndOfTrack();
    for (auto _ : state) {
        zep::ChannelRoleAnalyzer analyzer;
        analyzer.AnalyzeTrack(song, kDivision);
        benchmark::DoNotOptimize(analyzer.polyNotes);
    }
}
BENCHMARK(BM_AnalyzeNotesThatNeverEnd)->Unit(benchmark::kMillisecond);

} // namespace
