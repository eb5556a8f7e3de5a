#include "compose/CustomGrid.h"
#include "compose/GridHarmonyFrame.h"
#include "compose/GridServices.h"
#include "style/StyleTable.h"

#include <cstdint>
#include <span>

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

// Plays the part's grid over the chords. Each step sounds for part of its time and the rest is a
// gap; a tied run is one note whose pitches are those of the run's last step, written when the run
// ends. A chord's remainder shorter than a step is not played, but its time passes.
template <typename StepAt, typename AfterChord>
void PlayGrid(int channel, MidiTrackData& track, int part, StepAt stepAt, AfterChord afterChord) {
    bool triplet = HarmonyFrameTriplet();
    const int stepTicks = triplet ? 32 : 24;
    const int sounding = triplet ? 23 : 15;
    const int gapTicks = stepTicks - sounding;
    bool continuous = CurrentStyle.customGrid.continuous[part] == 1;
    bool stroke = CurrentStyle.customGrid.stroke[part] == 1;
    int delta = 0;
    int length = 0;
    int gap = 0;
    int64_t position = 0;
    std::span<const ChordTones> chords = HarmonyFrameChords();
    for (size_t i = 0; i < chords.size(); ++i) {
        const ChordTones& chord = chords[i];
        int steps = chord.length / stepTicks;
        GridRowPitchArray pitches = GridRowPitches(chord);
        if (!continuous)
            position = 0;
        for (int s = 0; s < steps; ++s, ++position) {
            GridStep here = stepAt(position);
            length += sounding;
            gap += gapTicks;
            GridStep next = stepAt(position + 1);
            if (next.block->tie[next.column] == 1)
                continue;
            bool wrote = false;
            int noteLength = length;
            for (int row = 0; row < kGridRows; ++row) {
                if (GridCell(*here.block, row, here.column) != 1)
                    continue;
                int noteDelta = delta;
                if (wrote) {
                    noteDelta = stroke ? kStrokeOffset : 0;
                    if (stroke)
                        noteLength -= kStrokeOffset;
                }
                int pitch = pitches[static_cast<size_t>(row)];
                track.AddNote(channel, noteDelta, pitch, pitch == 0 ? 0 : kVelocity, noteLength);
                wrote = true;
            }
            if (!wrote)
                track.AddNote(channel, delta, 0, 0, length);
            delta = noteLength + gap;
            length = 0;
            gap = 0;
        }
        int remainder = chord.length - steps * stepTicks;
        if (length == 0)
            delta += remainder;
        else
            gap += remainder;
        afterChord(i);
    }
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
        [](size_t) {});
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
        [](size_t) {});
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
        [&](size_t chord) {
            // The chord index stands for the bar index: a new section switches the layer.
            int i = static_cast<int>(chord);
            char here = 0;
            char following = 0;
            if (!HarmonyFrameSectionLetter(i, here))
                layer = 0;
            else if (HarmonyFrameSectionLetter(i + 1, following) && following != here)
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
