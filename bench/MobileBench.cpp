// The large Standard MIDI File of the SMF benchmarks, read, split into a mobile song and merged back
// into the format-0 song that a preview plays; of a quarter, a half and all of the file, beside
// BM_ReadFormat1 of the same files.
#include "LargeSmf.h"
#include "convert/mobile/MobileData.h"
#include "music/midi/MidiF0Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_MobileRoundTrip(benchmark::State& state) {
    zep::InstallQuietPlatform();
    zep::MidiF1Data song =
        zep::MidiF1Data::FromBytes(zep::bench::LargeFile(static_cast<int>(state.range(0))));
    int events = 0;
    for (auto _ : state) {
        // The split changes only drum notes, and the song has none, so one reading serves every run.
        zep::MobileData mobile(song);
        std::shared_ptr<zep::MidiF0Data> merged = mobile.MakeListenSong();
        if (!merged)
            std::abort();
        events = merged->track->EventCount();
        benchmark::DoNotOptimize(events);
    }
    state.counters["source events"] = zep::bench::EventCount(song);
    state.counters["events back"] = events;
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(zep::bench::EventCount(song)) *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MobileRoundTrip)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
