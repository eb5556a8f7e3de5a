// The bass "Custom": the bass block of the style's grid, its cycle restarting at every chord.

#include "compose/bass/BassGenerator.h"
#include "compose/bass/BassLine.h"
#include "compose/chords/ScaleWeights.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <cstdint>

namespace zep {

namespace {

// Compared with a row's pitch before the two octaves come off: 35 is silent, while 36 sounds as
// note 12.
constexpr int kLowestSounding = 35;

} // namespace

void BassGridRowPitches(GridRowPitchArray& pitches, const ChordTones& chord, const ScaleString& scale) {
    const GridBlock& block = CurrentStyle.customGrid.blocks[GridBlockIndex(kGridModeBass, 0)];
    for (int row = 0; row < kGridRows; ++row)
        pitches[static_cast<size_t>(row)] = GridRowTone(chord, block.rowAssign[row], chord.bass + 24, scale);
}

void WriteBassCustomGrid(int channel, MidiTrackData& track) {
    const GridBlock& block = CurrentStyle.customGrid.blocks[GridBlockIndex(kGridModeBass, 0)];
    bool triplet = BassLine::Triplet();
    // A cycle lasts 384 ticks in both feels, as 12 steps of 32 or 16 steps of 24.
    const int step = triplet ? 32 : 24;
    const int cycle = triplet ? 12 : 16;
    // One tick is left out per step, so a run of three straight steps sounds for 69 of its 72
    // ticks.
    const int sounding = triplet ? 31 : 23;
    BassLine line(channel, track);
    // A run of tied steps sounds from its first step with the pitches of its last.
    int held = 0;
    // Both values live outside the chord loop, so a tie at the end of a chord carries the run into
    // the next one, although the column starts again at 0.
    int64_t runStart = 0;
    while (line.NextChord()) {
        const ChordTones& chord = line.Chord();
        ScaleString scale;
        GetScaleString(chord.code, scale);
        GridRowPitchArray pitches{};
        BassGridRowPitches(pitches, chord, scale);
        int steps = chord.length / step;
        for (int s = 0; s < steps; ++s) {
            int column = s % cycle;
            if (held == 0)
                runStart = line.Origin() + static_cast<int64_t>(s) * step;
            ++held;
            // A tie mark belongs to the step that is joined to the one before it, so the next
            // column tells whether this run goes on. The last column looks at column 0.
            if (block.tie[(column + 1) % cycle] == 1)
                continue;
            bool sounded = false;
            for (int row = 0; row < kGridRows; ++row) {
                if (GridCell(block, row, column) != 1)
                    continue;
                int pitch = pitches[static_cast<size_t>(row)];
                line.NoteAtTick(runStart, pitch - 24, sounding * held,
                                pitch <= kLowestSounding ? 0 : kBassVelocity);
                sounded = true;
            }
            // A run without a set cell still passes one note of velocity 0, covering the time of
            // the run.
            if (!sounded)
                line.NoteAtTick(runStart, 0, sounding * held, 0);
            held = 0;
        }
    }
}

} // namespace zep
