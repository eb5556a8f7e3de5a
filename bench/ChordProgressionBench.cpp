// Planning a tune's harmony from the shipped knowledge files: the progression and its chord list.
#include "compose/chords/ChordAssembly.h"
#include "compose/chords/ChordProgression.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Random.h"
#include "platform/Platform.h"
#include "platform/fakes/RecordingMessageSink.h"
#include "platform/fakes/VirtualClock.h"
#include "style/StyleData.h"
#include "style/StyleTable.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times planning alone: the knowledge files are loaded once, before the loop. The row's argument
// is the chord style.
void BM_ChordProgression(benchmark::State& state) {
    zep::RecordingMessageSink sink;
    zep::VirtualClock clock;
    // The sink and the clock are declared first, so they outlive the platform that points to them.
    zep::ScopedPlatform platform(zep::Platform{&sink, &clock, nullptr, ZEP_BUILD_DIR});
    auto style = std::make_unique<zep::StyleData>();
    zep::ResetStyleData(*style);
    style->chordStyle = static_cast<int>(state.range(0));
    zep::SetCurrentStyle(*style);
    if (zep::LoadKnowledgeFiles() != 1) {
        state.SkipWithError("knowledge files missing");
        return;
    }
    uint32_t seed = 1;
    for (auto _ : state) {
        // A new seed each time, 1, 2, 3 and so on, spreads the timing over many progressions,
        // while every call of the function starts again at 1 and repeats the same series.
        zep::SeedRandom(seed++);
        zep::Workspace.Reset();
        // The progression must come first, since the chord list is assembled from the workspace's
        // section chords.
        zep::MakeChordProgression();
        benchmark::DoNotOptimize(zep::AssembleChordList(zep::Workspace.sectionChords));
    }
}
BENCHMARK(BM_ChordProgression)->Arg(1)->Arg(2)->Arg(4);

void BM_LoadKnowledgeFiles(benchmark::State& state) {
    zep::RecordingMessageSink sink;
    zep::VirtualClock clock;
    zep::ScopedPlatform platform(zep::Platform{&sink, &clock, nullptr, ZEP_BUILD_DIR});
    auto style = std::make_unique<zep::StyleData>();
    zep::ResetStyleData(*style);
    zep::SetCurrentStyle(*style);
    // The same files are loaded over and over, so the system's file cache will usually serve them
    // and the row says little about a cold disk.
    for (auto _ : state)
        benchmark::DoNotOptimize(zep::LoadKnowledgeFiles());
}
BENCHMARK(BM_LoadKnowledgeFiles);

} // namespace
