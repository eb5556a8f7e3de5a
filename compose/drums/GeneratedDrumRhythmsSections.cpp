/*
 * Writes three drum patterns that follow the course of the tune. Two of them compare section
 * letters in the workspace's bar list to place fills, crashes and extra hits, and send their cells
 * to WriteDrumSteps. The third stacks randomly chosen layers of notes in a step grid and writes
 * that grid to the track itself, handing the delta from entry to entry. The break counter is
 * shared state that outlasts a call, so the rockabilly triplet pattern depends on what was played
 * before.
 */
#include "compose/drums/DrumCells.h"
#include "compose/drums/DrumsMain.h"
#include "compose/drums/GeneratedDrumRhythms.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <initializer_list>
#include <vector>

namespace zep {

int32_t RockabillyBreakCounter = 0;

namespace {

using Cells = std::vector<int32_t>;

constexpr int32_t kSnare = 3;
constexpr int32_t kCrash = 37;

// The section letter of entry e from the tune's bar list; an entry that list lacks has none.
char SectionOf(const PartEventList& bars, int e) {
    return e >= 0 && e < bars.Count() ? bars[e].marker[0] : '\0';
}

size_t RandomCell() {
    // All 32 cells can be drawn, but triplet play reads only the first 24, so a hit placed beyond
    // them is not heard there.
    return static_cast<size_t>(RandomBetween(0, kStraightCells - 1));
}

Cells RockabillyBase(bool triplet) {
    Cells base(kStraightCells, kDrumCellRest);
    for (size_t i = 0; i < base.size(); ++i) {
        if (!triplet) {
            static constexpr int32_t kBar[] = {2, 6, 1, 6, 3, 6, 1, 6};
            base[i] = kBar[i % 8];
        } else if (i % 12 == 0) {
            base[i] = 2;
        } else if (i % 6 == 0) {
            base[i] = 24;
        } else if (i % 6 == 3) {
            base[i] = 3;
        } else if (i % 3 == 2) {
            base[i] = 1;
        }
    }
    return base;
}

void RockabillyBreak(Cells& work, int length) {
    bool counts = length == 384 || length == 192;
    if (counts && RockabillyBreakCounter == 4) {
        // At 32 ticks a step, a 384-tick entry plays cells 0 to 11: six snares, the crash, a rest,
        // one more snare and rests. A 192-tick entry ends after the six snares.
        for (size_t i = 0; i < work.size(); ++i)
            work[i] = i <= 5 || i == 8 ? kSnare : kDrumCellRest;
        work[6] = kCrash;
        // This gives 12 or 8, which is neither below 4 nor equal to 4, so the next triplet entry
        // takes the reset below and no second break follows at once.
        RockabillyBreakCounter = length / 48 + 4;
        return;
    }
    RockabillyBreakCounter = 0;
}

} // namespace

void WriteDrumXmas(int channel, const PartEventList&, MidiTrackData& track) {
    const PartEventList& bars = Workspace.barSections;
    Cells base(kStraightCells, kDrumCellRest);
    // Up to eight rounds place two hits each. Later draws may overwrite earlier ones, so the bar
    // can hold fewer hits than were drawn.
    for (int n = RandomBetween(0, 8); n > 0; --n) {
        base[RandomCell()] = 41;
        base[RandomCell()] = 25;
    }
    for (int n = RandomBetween(0, 2); n > 0; --n)
        base[RandomCell()] = 42;
    int step = IsTripletPlay() ? 32 : 48;
    int pending = 0;
    for (int e = 0; e < bars.Count(); ++e) {
        // Hits added at a section change go into the base and stay, so the pattern tends to fill
        // up over the tune.
        if (e > 0 && bars[e].marker[0] != bars[e - 1].marker[0]) {
            for (int n = RandomBetween(0, 4); n > 0; --n)
                base[RandomCell()] = 42;
        }
        Cells work = base;
        // This hit goes into the copy and lasts for one entry. Cell 0 is left out of the draw.
        if (OneIn(10))
            work[static_cast<size_t>(RandomBetween(1, 15))] = 40;
        WriteDrumSteps(pending, bars[e].length, channel, track, work, step);
    }
}

void WriteDrumRockabilly(int channel, const PartEventList& list, MidiTrackData& track) {
    const PartEventList& bars = Workspace.barSections;
    bool triplet = IsTripletPlay();
    const Cells base = RockabillyBase(triplet);
    // The loop below starts at accent - 1, which gives cells 7, 15, 23 and 31 in straight play,
    // and 5, 11, 17, 23 and 29 in triplet play.
    size_t accent = triplet ? 6 : 8;
    int pending = 0;
    for (int e = 0; e < list.Count(); ++e) {
        int length = list[e].length;
        Cells work = base;
        for (size_t i = accent - 1; i < work.size(); i += accent) {
            if (OneIn(3))
                work[i] = kSnare;
        }
        // Both neighbours in the bar list are needed for the comparisons, so the first entry and
        // the last bar get neither fill nor crash.
        if (e > 0 && e + 1 < bars.Count()) {
            // The last entry before a new section gets the fill. In a 384-tick entry, straight
            // play reaches only cell 7 of it (384 / 48 = 8 steps), while triplet play reaches all
            // four snares.
            if (SectionOf(bars, e + 1) != SectionOf(bars, e)) {
                work[6] = kDrumCellRest;
                for (size_t i = 7; i <= 10; ++i)
                    work[i] = kSnare;
            }
            if (SectionOf(bars, e) != SectionOf(bars, e - 1) && OneIn(2))
                work[0] = kCrash;
        }
        if (OneIn(2)) {
            size_t k = RandomCell();
            // Only a rest is filled, so the extra hit does not replace a fill, a crash or a base
            // cell.
            if (work[k] == kDrumCellRest)
                work[k] = 21;
        }
        if (triplet) {
            char letter = SectionOf(bars, e);
            bool counts = length == 384 || length == 192;
            // Two 384-tick entries in section B or F raise the counter to 2 and then 4, each with
            // a snare every 6 * 32 = 192 ticks. The next entry of 384 or 192 ticks plays the
            // break, whatever its section, and the one after that sets the counter back to 0.
            if ((letter == 'B' || letter == 'F') && counts && RockabillyBreakCounter < 4) {
                for (size_t i = 0; i < work.size(); ++i)
                    work[i] = i % 6 == 0 ? kSnare : kDrumCellRest;
                RockabillyBreakCounter += length / 192;
            } else {
                RockabillyBreak(work, length);
            }
        }
        WriteDrumSteps(pending, length, channel, track, work, triplet ? 32 : 48);
    }
}

void MergeDrumLayer(DrumLayerGrid& work, const DrumLayerGrid& layer) {
    for (int s = 0; s < kLayerSteps; ++s) {
        for (const DrumLayerSlot& slot : layer[static_cast<size_t>(s)]) {
            if (slot.note < 0)
                continue;
            for (DrumLayerSlot& target : work[static_cast<size_t>(s)]) {
                if (target.note < 0) {
                    target = slot;
                    break;
                }
            }
        }
    }
}

int PlayDrumLayerGrid(int length, int delta, const DrumLayerGrid& work, MidiTrackData& track, int channel) {
    int steps = length / kSixteenthTicks;
    for (int s = 0; s < steps; ++s) {
        for (const DrumLayerSlot& slot : work[static_cast<size_t>(s % kLayerSteps)]) {
            if (slot.note < 0)
                continue;
            // The first note of a step takes the whole delta and the others take 0, so they sound
            // together. A step without notes leaves the delta to grow by 24.
            track.AddNote(channel, delta, slot.note, slot.velocity, 2);
            delta = 0;
        }
        delta += kSixteenthTicks;
    }
    // A partial last step only waits, so the next entry starts where this one ends.
    return delta + length % kSixteenthTicks;
}

namespace {

struct LayerHit {
    int step, note, velocity;
};

DrumLayerGrid MakeLayer(std::initializer_list<LayerHit> hits) {
    // The value initialisation matters: it sets every note to -1, which marks the slot as empty.
    // The step of a hit must be 0 to 15.
    DrumLayerGrid grid{};
    for (const LayerHit& hit : hits) {
        for (DrumLayerSlot& slot : grid[static_cast<size_t>(hit.step)]) {
            if (slot.note < 0) {
                slot = {hit.note, hit.velocity};
                break;
            }
        }
    }
    return grid;
}

struct ChaChaLayer {
    int chanceOutOf4;
    DrumLayerGrid grid;
};

const std::vector<ChaChaLayer>& ChaChaLayers() {
    static const std::vector<ChaChaLayer> layers{
        {3, MakeLayer({{0, 42, 100},
                       {0, 35, 64},
                       {0, 37, 64},
                       {2, 42, 100},
                       {3, 42, 64},
                       {4, 42, 100},
                       {4, 37, 64},
                       {6, 42, 100},
                       {6, 35, 64},
                       {8, 42, 100},
                       {8, 37, 64},
                       {8, 35, 64},
                       {10, 42, 100},
                       {12, 42, 100},
                       {12, 37, 64},
                       {14, 42, 100}})},
        {2, MakeLayer({{0, 74, 64}, {4, 73, 64}, {6, 73, 64}, {8, 74, 64}, {12, 73, 64}, {14, 73, 64}})},
        {2, MakeLayer({{0, 62, 80},
                       {2, 62, 64},
                       {4, 63, 80},
                       {6, 62, 64},
                       {8, 62, 80},
                       {10, 62, 64},
                       {12, 64, 80},
                       {14, 64, 64}})},
        {2, MakeLayer({{0, 66, 50}, {4, 66, 50}, {8, 65, 50}, {10, 65, 55}, {12, 65, 60}})},
        {2, MakeLayer({{0, 60, 64},
                       {2, 60, 64},
                       {4, 60, 64},
                       {6, 60, 64},
                       {8, 60, 64},
                       {10, 60, 32},
                       {12, 61, 64},
                       {14, 61, 64}})},
        {2, MakeLayer({{0, 70, 64},
                       {2, 70, 70},
                       {3, 70, 64},
                       {4, 70, 64},
                       {6, 70, 70},
                       {8, 70, 64},
                       {10, 70, 70},
                       {12, 70, 64},
                       {14, 70, 70}})},
    };
    return layers;
}

} // namespace

void WriteDrumChaChaCha(int channel, const PartEventList& list, MidiTrackData& track) {
    int delta = 0;
    for (const PartEvent& entry : list) {
        DrumLayerGrid work{};
        // Each layer is drawn on its own. Steps 0 and 8 are the fullest: with all six layers they
        // hold 3 + 5 = 8 notes, exactly the slots of a step, so one more note there would be
        // dropped. If no layer is drawn, the entry is silent and its time passes into the delta.
        for (const ChaChaLayer& layer : ChaChaLayers()) {
            if (RandomBetween(1, 4) <= layer.chanceOutOf4)
                MergeDrumLayer(work, layer.grid);
        }
        delta = PlayDrumLayerGrid(entry.length, delta, work, track, channel);
    }
    track.DropEmptyNotes();
    // The grid is laid in 24-tick steps in triplet play too, so the triplet treatment is applied
    // to the finished track, with 96 covering four of these steps.
    if (IsTripletPlay()) {
        track.DropEmptyNotes();
        track.PlaceNotesInWindowsSimple(96);
    }
}

} // namespace zep
