// Style extraction from a long song, 900 bars at 480 ticks a quarter: the chords are busiest near
// the end and the drums never play a snare, so the drum bar is looked for in every bar after it.
#include "music/midi/MidiF0Data.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/StyleData.h"
#include "style/StyleExtraction.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDivision = 480;
constexpr int kBars = 900;
constexpr int kBusiestBar = 800;

zep::MidiF0Data LongSong() {
    zep::MidiF0Data song = zep::MidiF0Data::WithStateAndDivision(zep::kTrackStateNotes, kDivision);
    zep::MidiTrackData& track = *song.track;
    track.AppendProgramChange(0, 73);
    track.AppendProgramChange(1, 33);
    for (int bar = 0; bar < kBars; ++bar) {
        int beats = bar == kBusiestBar ? 8 : 4;
        for (int beat = 0; beat < beats; ++beat) {
            int step = 4 * kDivision / beats;
            // Each beat starts half a beat after the off-beat hi-hat of the one before.
            track.AddNote(0, bar == 0 && beat == 0 ? 0 : step / 2, 72 + beat % 5, 100, step / 2);
            track.AddNote(1, 0, 36, 100, step);
            for (int note : {60, 64, 67})
                track.AddNote(2, 0, note, 90, step);
            track.AddNote(9, 0, 36, 100, kDivision / 4);
            track.AddNote(9, step / 2, 42, 70, kDivision / 4);
            track.AddNote(0, 0, 74, 100, step / 4);
        }
    }
    track.AppendEndOfTrack();
    return song;
}

void BM_ExtractStyleFromLongSong(benchmark::State& state) {
    zep::InstallQuietPlatform();
    zep::MidiF0Data song = LongSong();
    zep::StyleData style{};
    for (auto _ : state) {
        zep::ExtractStyleFromSong(song, style);
        benchmark::DoNotOptimize(style.customGrid);
    }
}
BENCHMARK(BM_ExtractStyleFromLongSong)->Unit(benchmark::kMillisecond);

} // namespace
