/*
 * Draws the cells of three drum patterns at random while the part is written. One pattern draws
 * new cells for every entry, one keeps a bar for as long as the section letter stays the same, and
 * one redraws its bar every eight entries. All of them pass their cells to WriteDrumSteps with a
 * pending delta that runs through the whole list, at 24 ticks a step in straight play and 32 in
 * triplet play.
 */
#include "compose/drums/DrumCells.h"
#include "compose/drums/DrumsMain.h"
#include "compose/drums/GeneratedDrumRhythms.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace zep {

namespace {

using Cells = std::vector<int32_t>;
using Weights = std::initializer_list<std::pair<int32_t, int>>;

// One cell drawn by weights (cell, share of the total).
int32_t DrawCell(Weights weights) {
    // The shares need not add up to a fixed number, because the draw runs from 1 to their sum.
    int total = 0;
    for (const auto& weight : weights)
        total += weight.second;
    int draw = RandomBetween(1, total);
    // With shares 16, 4 and 2, a draw of 18 passes the first and becomes 18 - 16 = 2, which is
    // within 4, so the second cell is taken.
    for (const auto& [cell, share] : weights) {
        if (draw <= share)
            return cell;
        draw -= share;
    }
    // With positive shares one of them catches each draw, so the loop has returned by now.
    return kDrumCellRest;
}

int Step(int straight, int triplet) {
    return IsTripletPlay() ? triplet : straight;
}

// SWING rule for the last cell of a half bar.
int32_t SwingOffBeat() {
    // Taken together, 21 comes up in 37 of 64 cases, 23 in 5 of 24, 22 in 5 of 32, 3 in 1 of 24
    // and 2 in 1 of 64.
    if (OneIn(4))
        return OneIn(6) ? 3 : 23;
    if (OneIn(4)) {
        if (RandomBetween(1, 6) != 1)
            return 22;
        if (OneIn(2))
            return 2;
    }
    return 21;
}

int32_t SwingHalfBeat(int32_t cell) {
    if (OneIn(2))
        return 23;
    return OneIn(2) ? 24 : cell;
}

int32_t SwingDownBeat(int32_t first, int32_t cell) {
    if (OneIn(2))
        return first;
    return OneIn(2) ? 2 : cell;
}

Cells SwingCells() {
    Cells cells;
    if (!IsTripletPlay()) {
        cells.assign(kStraightCells, kDrumCellRest);
        // The rules run in this order because later ones overwrite the cell or fall back on what
        // it already holds. At i = 0 the first rule gives 21 or 22, and the last turns that into
        // 21 in 5/8 of cases, 2 in 1/4 and 22 in 1/8. At i = 3 nothing was set before, so a
        // quarter of the draws leave a rest.
        for (size_t i = 0; i < cells.size(); ++i) {
            int32_t& cell = cells[i];
            if (i % 4 == 0)
                cell = OneIn(2) ? 21 : 22;
            if (i % 4 == 1 && OneIn(6))
                cell = 21;
            if (i % 8 == 7)
                cell = SwingOffBeat();
            if (i % 8 == 3)
                cell = SwingHalfBeat(cell);
            if (i % 8 == 0)
                cell = SwingDownBeat(21, cell);
        }
        return cells;
    }
    cells.assign(kTripletCells, kDrumCellRest);
    // The same scheme on groups of three: i = 0 of every six ends as 22 half the time, and as 2 or
    // 21 a quarter each.
    for (size_t i = 0; i < cells.size(); ++i) {
        int32_t& cell = cells[i];
        if (i % 3 == 0)
            cell = 21;
        if (i % 3 == 1 && OneIn(6))
            cell = 21;
        if (i % 6 == 5)
            cell = SwingOffBeat();
        if (i % 6 == 3)
            cell = SwingHalfBeat(cell);
        if (i % 6 == 0)
            cell = SwingDownBeat(22, cell);
    }
    return cells;
}

// The 16BEAT RANDOM draw for a cell by its row of the straight bar.
int32_t Random16BeatCell(int row) {
    switch (row) {
    case 0:
    case 8:
        return DrawCell({{5, 16}, {1, 4}, {2, 2}, {15, 1}, {6, 1}});
    case 4:
    case 12:
        return DrawCell({{4, 16}, {1, 4}, {3, 2}, {15, 1}, {6, 1}});
    case 2:
    case 6:
    case 10:
    case 14:
        return DrawCell({{1, 12}, {15, 2}, {5, 1}, {6, 1}});
    case 3:
    case 7:
    case 11:
    case 15:
        return DrawCell({{1, 32}, {15, 8}, {2, 4}, {21, 2}, {5, 1}, {6, 1}});
    // Rows 1, 5, 9 and 13 come here; their shares add up to 24, so cell 1 has a chance of 2/3.
    default:
        return DrawCell({{1, 16}, {21, 4}, {6, 2}, {15, 1}, {5, 1}});
    }
}

Cells Random16BeatBase() {
    // Each of the twelve triplet cells borrows the weights of a straight row. Cells 0, 6 and 8 use
    // rows 0 and 8, which favour cell 5, and cells 3 and 9 use row 4, which favours cell 4.
    static constexpr int kTripletRows[] = {0, 1, 2, 4, 6, 1, 8, 3, 0, 4, 10, 3};
    Cells base;
    if (IsTripletPlay()) {
        for (int row : kTripletRows)
            base.push_back(Random16BeatCell(row));
    } else {
        for (int row = 0; row < 16; ++row)
            base.push_back(Random16BeatCell(row));
    }
    return base;
}

} // namespace

void WriteDrumSwing(int channel, const PartEventList& list, MidiTrackData& track) {
    int pending = 0;
    for (const PartEvent& entry : list)
        WriteDrumSteps(pending, entry.length, channel, track, SwingCells(), Step(24, 32));
}

void WriteDrumRandom16Beat(int channel, const PartEventList& list, MidiTrackData& track) {
    constexpr int kFillLength = kBarTicks / 2;
    Cells base;
    int pending = 0;
    for (int e = 0; e < list.Count(); ++e) {
        const PartEvent& entry = list[e];
        // A new bar is drawn only when the section letter changes, so a section keeps its groove.
        // The test for e == 0 comes first because there is no entry before it.
        if (e == 0 || entry.marker[0] != list[e - 1].marker[0])
            base = Random16BeatBase();
        // Two copies of the bar fill the period: 2 * 16 = 32 cells in straight play, 2 * 12 = 24
        // in triplet play. The fill changes only this copy, so the base returns in the next entry.
        Cells work = base;
        work.insert(work.end(), base.begin(), base.end());
        if (entry.marker[1] == 'E' && entry.length >= kFillLength) {
            for (size_t i = 0; i < work.size(); ++i) {
                size_t row = i % 16;
                // In the straight bar these are the three cells before the middle and the last
                // three; each is redrawn half the time.
                bool fillRow = (row >= 5 && row <= 7) || row >= 13;
                if (fillRow && !OneIn(2))
                    work[i] = DrawCell({{4, 18}, {15, 6}, {23, 2}, {1, 1}});
            }
        }
        WriteDrumSteps(pending, entry.length, channel, track, work, Step(24, 32));
    }
}

void WriteDrumIndia(int channel, const PartEventList& list, MidiTrackData& track) {
    Cells work(kStraightCells, kDrumCellRest);
    int pending = 0;
    for (int e = 0; e < list.Count(); ++e) {
        // The cells outlive the entry, so the same bar plays for eight entries. Both halves of the
        // 32 cells are drawn separately and can differ.
        if (e % 8 == 0) {
            for (size_t j = 0; j < work.size(); ++j) {
                int32_t& cell = work[j];
                switch (j % 16) {
                case 0:
                    cell = OneIn(3) ? 6 : 31;
                    break;
                case 2:
                    cell = OneIn(2) ? 12 : 6;
                    break;
                case 4:
                case 5:
                case 9:
                    cell = 6;
                    break;
                case 6:
                case 8:
                case 14:
                    cell = 12;
                    break;
                case 10:
                    cell = 31;
                    break;
                case 11:
                    cell = OneIn(2) ? 32 : 6;
                    break;
                case 12:
                    cell = OneIn(2) ? 31 : 6;
                    break;
                default:
                    cell = 32;
                    break;
                }
            }
            // The opening is thinned out most, the second group less, and later groups not at all.
            // Draws may hit the same cell twice, so 8 is an upper limit, and only the first 16
            // cells are touched.
            int rests = e == 0 ? 8 : e == 8 ? 3 : 0;
            for (int k = 0; k < rests; ++k)
                work[static_cast<size_t>(RandomBetween(0, 15))] = kDrumCellRest;
        }
        // The run is written straight into the kept cells at the last entry of a group. That does
        // not spread, because the next entry redraws them all.
        if (e % 8 == 7 && OneIn(2)) {
            static constexpr int32_t kRun[] = {6, 32, 32, 32, 31, 32, 32, 32};
            for (size_t j = 0; j < 8; ++j)
                work[j] = kRun[j];
        }
        WriteDrumSteps(pending, list[e].length, channel, track, work, Step(24, 32));
    }
}

} // namespace zep
