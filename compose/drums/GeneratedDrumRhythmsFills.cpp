/*
 * Writes drum patterns that start from a fixed base of cells and vary a copy of it for each list
 * entry with random fills, crashes and inserted figures. Most writers give WriteEntryByEntry a
 * function that builds the cells of one entry; the progressive pattern calls WriteDrumSteps itself
 * so that it can change the step size within an entry. Where a fill should lead to a crash in the
 * following entry, a flag local to the writer carries that over.
 */
#include "compose/drums/DrumCells.h"
#include "compose/drums/DrumRhythms.h"
#include "compose/drums/DrumsMain.h"
#include "compose/drums/GeneratedDrumRhythms.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

using Cells = std::vector<int32_t>;

constexpr int32_t kCrash = 37;
constexpr int kMergyCode = 19;
const Cells kFill{6, 8, 8, 8, 8, 7, 7, 7};

// Doubles a bar of 16 cells to the 32 that straight play reads before it wraps.
Cells Twice(const Cells& half) {
    Cells cells = half;
    cells.insert(cells.end(), half.begin(), half.end());
    return cells;
}

const Cells& MergyBase() {
    static const Cells base = Twice({33, 6, 1, 6, 34, 6, 35, 6, 33, 6, 36, 6, 34, 6, 1, 6});
    return base;
}

// Overwrites eight cells, so from + 8 must not exceed the size of work. The callers use 0 and 8 on
// 32 cells.
void PutFill(Cells& work, size_t from) {
    std::copy(kFill.begin(), kFill.end(), work.begin() + static_cast<std::ptrdiff_t>(from));
}

// The crash after a late fill, the fills and the odd crash; `fill` carries into the next entry.
void ApplyMergyRules(Cells& work, bool& fill) {
    if (fill) {
        work[0] = kCrash;
        fill = false;
    }
    // At 24 ticks a cell, cells 8 to 15 are the second half of a 384-tick entry. Only this late
    // fill sets the flag; the early fill below leaves it alone.
    if (OneIn(10)) {
        PutFill(work, 8);
        fill = true;
    }
    if (OneIn(20))
        PutFill(work, 0);
    // This comes last so that the crash also replaces the first cell of an early fill.
    if (OneIn(8))
        work[0] = kCrash;
}

// With chance 1/3 an inserted figure from a cell among the first twelve.
void InsertFigure(Cells& work, int32_t head, int32_t second, int32_t third) {
    if (!OneIn(3))
        return;
    // k runs from 0 to 11 and the furthest write is k + 6 = 17, so work needs at least 18 cells.
    // The bases used here have 24 or 32.
    size_t k = static_cast<size_t>(RandomBetween(1, 12) - 1);
    work[k] = head;
    // With k = 4 the close form fills cells 4 to 7 with head, second, third, third. The spread
    // form puts head on 4 and 6 and, half the time, second on 8 and third on 10. Each of the three
    // outcomes has a chance of 1/9 per entry.
    if (OneIn(3)) {
        work[k + 1] = second;
        work[k + 2] = third;
        work[k + 3] = third;
        return;
    }
    work[k + 2] = head;
    if (OneIn(2)) {
        work[k + 4] = second;
        work[k + 6] = third;
    }
}

void WriteWithConga(int channel, const PartEventList& list, MidiTrackData& track, const Cells& base) {
    WriteEntryByEntry(channel, list, track, 24, [&base](int) {
        Cells work = base;
        InsertFigure(work, 11, 12, 13);
        return work;
    });
}

void WriteProgreStraight(int channel, const PartEventList& list, MidiTrackData& track) {
    constexpr int kTail = kQuarterTicks;
    bool fill = false;
    int pending = 0;
    for (int e = 0; e < list.Count(); ++e) {
        int length = list[e].length;
        Cells work = MergyBase();
        if (OneIn(3) && e < 8)
            work = Twice(Twice({5, 6, 6, 6, 1, 6, 6, 6}));
        // From the seventeenth entry on, half of the entries have about half of their cells
        // redrawn. The rules below run afterwards, so their fills and crashes are not scrambled.
        if (OneIn(2) && e > 15) {
            for (int32_t& cell : work) {
                if (OneIn(2))
                    cell = RandomBetween(1, 24);
            }
        }
        ApplyMergyRules(work, fill);
        // An entry no longer than the tail cannot be split, so it is played whole at the plain
        // step.
        if (length <= kTail) {
            WriteDrumSteps(pending, length, channel, track, work, 24);
            continue;
        }
        WriteDrumSteps(pending, length - kTail, channel, track, work, 24);
        // The flag was just updated for this entry, so an entry with a late fill breaks up its
        // tail half the time and others one time in ten. The flag stays set for the crash in the
        // next entry.
        bool tomFill = fill ? OneIn(2) : OneIn(10);
        if (!tomFill) {
            WriteDrumSteps(pending, kTail, channel, track, work, EitherOf(32, 24));
        } else if (OneIn(2)) {
            // Each call starts again at cell 0: 78 / 13 plays cells 0 to 5, and 18 / 13 plays cell
            // 0 once more.
            WriteDrumSteps(pending, 78, channel, track, work, 13);
            WriteDrumSteps(pending, 18, channel, track, work, 13);
        } else {
            WriteDrumSteps(pending, 76, channel, track, work, 19);
            WriteDrumSteps(pending, 20, channel, track, work, 19);
        }
    }
}

} // namespace

void WriteDrumRap(int channel, const PartEventList& list, MidiTrackData& track) {
    static const Cells base{5, 1, 5, 1, 4, 1, 1, 1, 5, 1, 1, 15, 4, 1,  1, 1,
                            5, 1, 5, 1, 4, 1, 1, 1, 5, 1, 1, 15, 4, 15, 1, 15};
    constexpr int32_t kScratch = 26;
    WriteEntryByEntry(channel, list, track, 24, [](int) {
        Cells work = base;
        if (OneIn(3)) {
            size_t k = static_cast<size_t>(RandomBetween(1, 12) - 1);
            // With k = 4 the scratch falls on cells 4 and 6. It may then be filled in to a run of
            // 4 to 7, or carried on every second cell to 8 and 10.
            work[k] = work[k + 2] = kScratch;
            if (OneIn(3))
                work[k + 1] = work[k + 3] = kScratch;
            else if (OneIn(2))
                work[k + 4] = work[k + 6] = kScratch;
        }
        return work;
    });
}

void WriteDrumHeavy8Beat(int channel, const PartEventList& list, MidiTrackData& track) {
    static const Cells base{5, 6, 4, 15, 6, 5, 4, 6, 22, 6, 4, 6, 22, 6, 4, 6};
    WriteEntryByEntry(channel, list, track, 48, [](int e) {
        // The first eight entries stay closer to the base, with half the chance of a change per
        // cell.
        int chance = e < 8 ? 16 : 8;
        Cells work = base;
        for (int32_t& cell : work) {
            if (OneIn(chance))
                cell = kCrash;
            // This second draw can replace a crash just set, so at a chance of 8 a cell ends as 22
            // in 1/8 of cases and as a crash in 7/64.
            if (OneIn(chance))
                cell = 22;
        }
        // Entries longer than 16 steps repeat the bar.
        return Twice(work);
    });
}

void WriteDrumMergy(int channel, const PartEventList& list, MidiTrackData& track) {
    bool fill = false;
    WriteEntryByEntry(channel, list, track, 24, [&fill](int) {
        Cells work = MergyBase();
        ApplyMergyRules(work, fill);
        return work;
    });
}

void WriteDrumProgre(int channel, const PartEventList& list, MidiTrackData& track) {
    if (!IsTripletPlay()) {
        WriteProgreStraight(channel, list, track);
        return;
    }
    // Triplet play borrows the fixed triplet cells of another pattern. If the table has none for
    // it, nothing is written.
    const DrumCellList* mergy = FixedDrumCells(kMergyCode, true);
    if (mergy == nullptr)
        return;
    const Cells& cells = mergy->cells;
    int pending = 0;
    for (const PartEvent& entry : list) {
        if (entry.length > 96 && OneIn(7)) {
            WriteDrumSteps(pending, entry.length - 96, channel, track, cells, 32);
            WriteDrumSteps(pending, 76, channel, track, cells, 19);
            WriteDrumSteps(pending, 20, channel, track, cells, 19);
        } else {
            WriteDrumSteps(pending, entry.length, channel, track, cells, 32);
        }
    }
}

void WriteDrumBossanova(int channel, const PartEventList& list, MidiTrackData& track) {
    WriteWithConga(channel, list, track, {44, 1, 45, 1, 43, 4, 44, 44, 43, 1, 4, 43, 1, 4, 46, 44,
                                          44, 1, 43, 1, 43, 4, 44, 44, 43, 1, 4, 43, 1, 4, 44, 44});
}

void WriteDrumLatin(int channel, const PartEventList& list, MidiTrackData& track) {
    WriteWithConga(channel, list, track, {47, 1, 45, 48, 48, 4, 44, 44, 49, 4, 50, 48, 47, 4, 48, 50,
                                          47, 1, 45, 48, 48, 4, 44, 44, 49, 1, 4,  48, 47, 4, 48, 44});
}

void WriteDrumTrans(int channel, const PartEventList& list, MidiTrackData& track) {
    bool triplet = IsTripletPlay();
    WriteEntryByEntry(channel, list, track, triplet ? 32 : 24, [triplet](int) {
        static const Cells tripletBase{5, 15, 6, 38, 15, 4, 5, 15, 6, 38, 15, 6,
                                       5, 15, 6, 38, 15, 4, 5, 15, 6, 38, 15, 6};
        static const Cells plain = Twice(Twice(Twice({1, 6, 15, 6})));
        static const Cells straightBase = Twice({5, 6, 15, 6, 38, 1, 15, 4, 5, 4, 15, 6, 38, 1, 15, 6});
        // The plain variant returns before the inserted figure, so it is played unchanged. Triplet
        // play has no such variant.
        if (!triplet && OneIn(9))
            return plain;
        Cells work = triplet ? tripletBase : straightBase;
        InsertFigure(work, 38, 4, 4);
        return work;
    });
}

} // namespace zep
