/*
 * Writes the drum parts whose cells follow a rule, a random draw or the user's own tables and
 * grid. Most writers fill a row of cell codes for the whole list or for one entry at a time and
 * hand it on with a step length that depends on triplet play. The custom grid and the parade add
 * their notes to the track directly and keep the running delta themselves. Section letters in the
 * entries or in the tune's bar list choose between verse and chorus patterns.
 */
#include "compose/drums/DrumCells.h"
#include "compose/drums/DrumRhythms.h"
#include "compose/drums/DrumsMain.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "music/common/Random.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zep {

namespace {

using Cells = std::array<int32_t, kStraightCells>;

constexpr int kPreviewMarker = 'x';
constexpr int kLastUserTable = kUserDrumTables - 1;
constexpr int kDrumGridBlock = kGridModeDrums;

int StraightOrTriplet(int straight, int triplet) {
    // The step pairs used here fill the same bar: 384 ticks are 8 steps of 48 or 12 of 32, and
    // likewise 16 of 24.
    return IsTripletPlay() ? triplet : straight;
}

} // namespace

void WriteDrum8BeatTriplet34(int channel, const PartEventList& list, MidiTrackData& track) {
    std::vector<int32_t> cells{38, 6, 6, 39, 6, 3, 3, 6, 6, 38, 6, 6, 39, 6, 3, 3, 6, 6, 5, 1, 1, 4, 1, 1};
    int type = OutputType.load();
    // Outputs other than XG and GS get ride strokes: cells 39 and 3 become the ride alone, and 38
    // becomes kick with ride.
    if (type != kOutputSmfXg && type != kOutputSmfGs) {
        for (int32_t& cell : cells) {
            if (cell == 39 || cell == 3)
                cell = 21;
            else if (cell == 38)
                cell = 22;
        }
    }
    int pending = 0;
    for (const PartEvent& entry : list)
        WriteDrumSteps(pending, entry.length, channel, track, cells, 32);
    // The last entry's length is played once more as a close, with the strokes of cells 0 and 3
    // taken out.
    cells[0] = kDrumCellRest;
    cells[3] = kDrumCellRest;
    // An empty list has no last entry to index, so its close is 0 ticks long.
    WriteDrumSteps(pending, list.Empty() ? 0 : list[list.Count() - 1].length, channel, track, cells, 32);
    // 285 ticks and a gap of 3 make one 3/4 bar of 288.
    WriteDrumCell(pending, 285, 3, channel, track, 40, 0);
}

void WriteDrumRandomCells(int channel, const PartEventList& list, MidiTrackData& track, int highestCell) {
    Cells cells{};
    // Drawn once, so the whole list shares one random pattern. highestCell should stay within the
    // 51 cell codes.
    for (int32_t& cell : cells)
        cell = RandomBetween(1, highestCell);
    WriteDrumEntries(channel, list, track, cells, StraightOrTriplet(48, 32));
}

void WriteDrumTemple(int channel, const PartEventList& list, MidiTrackData& track) {
    WriteEntryByEntry(channel, list, track, StraightOrTriplet(48, 32), [](int) {
        Cells cells{};
        for (size_t j = 0; j < cells.size(); ++j) {
            if (j % 2 == 1)
                cells[j] = kDrumCellRest;
            else if (RandomBetween(1, 10) == 1)
                cells[j] = 25;
            else if (RandomBetween(1, 10) == 1)
                cells[j] = kDrumCellRest;
            else
                cells[j] = 13;
        }
        return cells;
    });
}

void WriteDrumPolka(int channel, const PartEventList& list, MidiTrackData& track) {
    WriteEntryByEntry(channel, list, track, 24, [](int entry) {
        Cells cells{};
        for (size_t j = 0; j < cells.size(); ++j) {
            if (j % 4 == 0)
                cells[j] = 51;
            else if (entry % 3 == 2 || j % 4 == 2 || j == 27)
                cells[j] = 3;
            else
                cells[j] = kDrumCellRest;
        }
        // Cell 11 is a rest in the plain entries, so this adds a stroke in one of four of them;
        // the third entry has it already.
        if (entry % 3 != 2 && RandomBetween(1, 4) == 1)
            cells[11] = 3;
        return cells;
    });
}

void WriteDrumGagaku(int channel, const PartEventList& list, MidiTrackData& track) {
    WriteEntryByEntry(channel, list, track, 24, [](int) {
        Cells cells{};
        cells.fill(kDrumCellRest);
        // The strokes close up, 8, 4 and then 2 steps apart; from cell 16 on the cells stay rests.
        for (size_t j : {0, 8, 12, 14})
            cells[j] = 16;
        if (RandomBetween(1, 3) == 1)
            cells[13] = 16;
        if (RandomBetween(1, 3) == 1)
            cells[static_cast<size_t>(2 * RandomBetween(0, 7))] = 19;
        return cells;
    });
}

void WriteDrumGlamRock(int channel, const PartEventList& list, MidiTrackData& track) {
    const PartEventList& bars = Workspace.barSections;
    WriteEntryByEntry(channel, list, track, StraightOrTriplet(48, 32), [&bars](int entry) {
        // The section letters come from the tune's bar list, whatever list is played; an entry that
        // list does not hold plays the verse.
        bool chorus = entry < bars.Count() && bars[entry].marker[0] == 'B';
        Cells cells{};
        for (size_t j = 0; j < cells.size(); ++j) {
            if (IsTripletPlay()) {
                static constexpr int32_t kVerse[] = {5, 1, 4, 51, 1, 4};
                static constexpr int32_t kChorus[] = {4, 1, 4};
                cells[j] = chorus ? kChorus[j % 3] : kVerse[j % 6];
            } else {
                static constexpr int32_t kVerse[] = {5, 1, 4, 1, 51, 1, 4, 1};
                // The verse repeats after 8 steps of 48, a 4/4 bar; the chorus alternates 4 and 1,
                // so its snare falls on every other step.
                cells[j] = chorus ? (j % 2 == 0 ? 4 : 1) : kVerse[j % 8];
            }
        }
        return cells;
    });
}

void WriteDrumCreate(int channel, const PartEventList& list, MidiTrackData& track) {
    // A preview names its table in the first entry; the byte is held to the tables there are.
    bool preview = !list.Empty() && list[0].marker[0] == kPreviewMarker;
    int previewTable = 0;
    // The byte is the table number itself, not a digit character. It is read as signed, so 200
    // becomes -56 and is held to table 0.
    if (preview && list[0].marker[1] != kPreviewMarker)
        previewTable = std::clamp<int>(static_cast<signed char>(list[0].marker[1]), 0, kLastUserTable);
    int step = StraightOrTriplet(24, 32);
    // Lives outside the loop so that the time left over from one entry leads into the next.
    int pending = 0;
    for (const PartEvent& entry : list) {
        int table = previewTable;
        if (!preview)
            table = entry.marker[0] == 'A' ? 0 : entry.marker[0] == 'B' ? 1 : 2;
        WriteDrumSteps(pending, entry.length, channel, track, UserDrumPattern[static_cast<size_t>(table)],
                       step);
    }
}

void WriteDrumCustomGrid(int channel, const PartEventList& list, MidiTrackData& track) {
    const GridBlock& grid = CurrentStyle.customGrid.blocks[kDrumGridBlock];
    int step = StraightOrTriplet(24, 32);
    int cycle = StraightOrTriplet(16, 12);
    int delta = 0;
    for (const PartEvent& entry : list) {
        for (int s = 0; s < entry.length / step; ++s) {
            // The position starts again at 0 with each entry, and one pass over the grid lasts 384
            // ticks in either feel. Triplet play reads just the first 12 columns.
            int position = s % cycle;
            bool sounded = false;
            for (int row = 0; row < kGridRows; ++row) {
                if (grid.cells[kGridSteps * row + position] != 1)
                    continue;
                // Row value 0 is note 35. Values 7 and 11 give 42 and 46, the closed and open
                // hi-hat, which are struck more softly.
                int note = (grid.rowAssign[row] + 35) & 0xFF;
                int velocity = note == 42 || note == 46 ? 49 : 64;
                track.AddNote(channel, delta, note, velocity, step - 1);
                // The first sounding row uses up the delta, so the other rows of the column are
                // struck with it.
                delta = 0;
                sounded = true;
            }
            // A column without notes still needs a silent one to carry the delta, or the part
            // would run early.
            if (!sounded)
                track.AddNote(channel, delta, 0, 0, step - 1);
            delta = step;
        }
    }
}

void WriteDrumParade(int channel, const PartEventList& list, MidiTrackData& track) {
    int delta = 0;
    for (const PartEvent& entry : list) {
        for (int j = 0; j < entry.length / kEighthTicks; ++j) {
            if (j % 2 == 0) {
                track.AddNote(channel, delta, 36, 80, 24);
            } else {
                track.AddNote(channel, delta, 54, 80, 24);
                track.AddNote(channel, 0, 39, 70, 24);
            }
            delta = kEighthTicks;
        }
    }
    if (IsTripletPlay()) {
        // The beats were written as straight eighths and are regrouped here in windows of 96
        // ticks. Empty notes go first, so that the placing works on what is left.
        track.DropEmptyNotes();
        track.PlaceNotesInWindowsSimple(96);
    }
}

} // namespace zep
