#include "compose/drums/DrumsMain.h"
#include "compose/grid/CustomGridPlayer.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/HarmonyFrame.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <cstdint>

namespace zep {

namespace {

constexpr int kHarmonyMainChannel = 3;
constexpr int kVelocity = 64;
constexpr int kStrokeOffset = 2;

// Where a position of the pattern reads its cells and its tie flag.
struct GridStep {
    const GridBlock* block;
    int column;
};

const GridBlock& LayerBlock(int part, int layer) {
    return CurrentStyle.customGrid.blocks[GridBlockIndex(part, layer)];
}

// Plays the part's grid over the chords. Each step sounds for part of its time and is silent for
// the rest; a tied run is one note from the run's first step whose pitches are those of its last
// step, written when the run ends (a run still open after the last chord is not written).
template <typename StepAt, typename AfterChord>
void PlayGrid(int channel, MidiTrackData& track, int part, StepAt stepAt, AfterChord afterChord) {
    bool triplet = IsTripletPlay();
    const int stepTicks = triplet ? 32 : 24;
    const int sounding = triplet ? 23 : 15;
    bool continuous = CurrentStyle.customGrid.continuous[part] == 1;
    int strum = CurrentStyle.customGrid.stroke[part] == 1 ? kStrokeOffset : 0;
    HarmonyPen pen(channel, track);
    int64_t position = 0;
    int held = 0;
    int64_t runStart = 0;
    ForEachHarmonyChord([&](const HarmonyChord& chord) {
        GridRowPitchArray pitches = GridRowPitches(chord.tones);
        if (!continuous)
            position = 0;
        ForEachStep(chord, stepTicks, [&](int, int64_t tick) {
            GridStep here = stepAt(position);
            GridStep next = stepAt(position + 1);
            ++position;
            if (held++ == 0)
                runStart = tick;
            if (next.block->tie[next.column] == 1)
                return;
            int duration = sounding * held;
            int k = 0;
            for (int row = 0; row < kGridRows; ++row) {
                if (GridCell(*here.block, row, here.column) != 1)
                    continue;
                pen.Note(runStart + k * strum, pitches[static_cast<size_t>(row)], kVelocity,
                         duration - k * strum);
                ++k;
            }
            held = 0;
        });
        afterChord(chord.index);
    });
}

// The GridMode part and the steps of its bar; false when GridMode names no part.
bool CurrentGridPart(int& part, int64_t& steps) {
    part = GridMode;
    if (part < 0 || part >= kGridParts)
        return false;
    steps = HarmonyGridStepsPerBar();
    return true;
}

} // namespace

void WriteGridOneMeasure(int channel, MidiTrackData& track) {
    int part = 0;
    int64_t steps = 0;
    if (!CurrentGridPart(part, steps))
        return;
    const GridBlock& block = LayerBlock(part, 0);
    PlayGrid(
        channel, track, part,
        [&](int64_t j) {
            return GridStep{&block, static_cast<int>(j % steps)};
        },
        [](int) {});
}

void WriteGridTwoMeasures(int channel, MidiTrackData& track) {
    int part = 0;
    int64_t steps = 0;
    if (!CurrentGridPart(part, steps))
        return;
    const GridBlock& first = LayerBlock(part, 0);
    const GridBlock& second = LayerBlock(part, 1);
    PlayGrid(
        channel, track, part,
        [&](int64_t j) {
            int64_t q = j % (2 * steps);
            return q < steps ? GridStep{&first, static_cast<int>(q)}
                             : GridStep{&second, static_cast<int>(q - steps)};
        },
        [](int) {});
}

void WriteGridAlternating(int channel, MidiTrackData& track) {
    int part = 0;
    int64_t steps = 0;
    if (!CurrentGridPart(part, steps))
        return;
    int layer = 0;
    PlayGrid(
        channel, track, part,
        [&](int64_t j) {
            return GridStep{&LayerBlock(part, layer), static_cast<int>(j % steps)};
        },
        [&](int chord) {
            // The chord index stands for the bar index: a new section switches the layer.
            if (chord >= Workspace.barSections.Count())
                layer = 0;
            else if (NextBarChangesSection(chord))
                layer = 1 - layer;
        });
}

void WriteCustomHarmony(int channel, MidiTrackData& track) {
    if (channel != kHarmonyMainChannel) {
        GridMode = kGridModeHarmonySub;
        WriteGridOneMeasure(channel, track);
        return;
    }
    GridMode = kGridModeHarmonyMain;
    switch (CurrentStyle.customGrid.variant[kGridModeHarmonyMain]) {
    case kGridVariantOneMeasure:
        WriteGridOneMeasure(channel, track);
        return;
    case kGridVariantTwoMeasures:
        WriteGridTwoMeasures(channel, track);
        return;
    case kGridVariantAlternating:
        WriteGridAlternating(channel, track);
        return;
    default:
        return;
    }
}

} // namespace zep
