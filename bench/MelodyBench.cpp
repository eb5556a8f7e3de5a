// Composing a progression's melody, second voice and endings from the shipped knowledge files.

#include "compose/chords/ChordAssembly.h"
#include "compose/chords/ChordProgression.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/melody/MelodyGenerator.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "music/common/Random.h"
#include "platform/Platform.h"
#include "platform/fakes/RecordingMessageSink.h"
#include "platform/fakes/VirtualClock.h"
#include "style/StyleTable.h"

#include <benchmark/benchmark.h>

namespace {

// The shared body of the rows below, which differ only in the melody algorithm. Files and style
// are prepared once, so the loop times composing alone.
void ComposeMelodyOverProgression(benchmark::State& bench, int algorithm) {
    zep::RecordingMessageSink sink;
    zep::VirtualClock clock;
    zep::Platform platform{&sink, &clock, nullptr, ZEP_BUILD_DIR};
    zep::ScopedPlatform scope(platform);

    zep::StyleData style{};
    zep::ResetStyleData(style);
    zep::FinishStyleData(style);
    // Set after the reset and the finishing step, so that neither can overwrite these values.
    style.chordStyle = 2;
    style.partParams[zep::kPartMelody].algorithm = algorithm;
    style.partParams[zep::kPartMelody].noteLengthMode = 1;
    style.partParams[zep::kPartMelody].voicing = 1;
    zep::SetCurrentStyle(style);
    // Seeded once, not per iteration: the random sequence runs on from tune to tune, and each row
    // begins at the same point.
    zep::SeedRandom(1);
    if (zep::LoadKnowledgeFiles() != 1) {
        bench.SkipWithError("knowledge files missing");
        return;
    }
    zep::ComposerState state;
    for (auto _ : bench) {
        zep::ComposeWorkspace& w = zep::Workspace;
        // Clears the last tune's parts; state, in contrast, is carried through all iterations.
        w.Reset();
        zep::MakeChordProgression();
        // The order is fixed: the progression fills the section chords, the chord list is
        // assembled from them, and the melody is composed last.
        zep::AssembleChordList(w.sectionChords);
        benchmark::DoNotOptimize(zep::ComposeMelodyParts(state));
        benchmark::DoNotOptimize(w.melody.Count());
    }
}

} // namespace

// The second argument only names the row; the third is the algorithm number passed on.
BENCHMARK_CAPTURE(ComposeMelodyOverProgression, Lagrange, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeMelodyOverProgression, Directional, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeMelodyOverProgression, Fractuation, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeMelodyOverProgression, JumpFilter, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposeMelodyOverProgression, MelodyTable, 6)->Unit(benchmark::kMillisecond);
