/*
 * Holds the drum patterns whose cells do not change, keyed by play code, each with a straight and
 * a triplet form and the step length that goes with it. The lookup returns a pointer into a table
 * built on the first call, or null when the code or the asked form has no fixed cells, and the
 * caller then has to get the pattern elsewhere. The cell numbers are the codes of the drum cell
 * table.
 */
#include "compose/drums/DrumRhythms.h"
#include "compose/drums/DrumsMain.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace zep {

namespace {

using Cells = std::vector<int32_t>;

// Repeat({5, 1, 4, 1}, 8) gives 32 cells. With 0 times the result is empty, which the lookup would
// take for a missing pattern.
Cells Repeat(std::initializer_list<int32_t> group, int times) {
    Cells cells;
    for (int k = 0; k < times; ++k)
        cells.insert(cells.end(), group);
    return cells;
}

// Used where the opening differs from the rest: 8 cells joined with a group of 8 repeated 3 times
// make 32.
Cells Join(std::initializer_list<Cells> parts) {
    Cells cells;
    for (const Cells& part : parts)
        cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

Cells JapaneseStraight() {
    Cells cells(kStraightCells, 6);
    // The three position lists share no cell, so their order does not matter. The first two cover
    // all even cells up to 30, and the odd ones not in the third stay rests.
    for (int i : {0, 4, 10, 12, 16, 24, 26})
        cells[static_cast<size_t>(i)] = 30;
    for (int i : {2, 6, 8, 14, 18, 20, 22, 28, 30})
        cells[static_cast<size_t>(i)] = 29;
    for (int i : {13, 15, 29, 31})
        cells[static_cast<size_t>(i)] = 17;
    return cells;
}

// Shared by codes 24 and 25. This and the next constant are set up at program start, so the first
// lookup must come after that, or the table would copy empty lists.
const Cells kBossanovaTriplet{44, 1, 1, 43, 1,  1, 43, 4, 1, 44, 44, 1,
                              43, 1, 1, 4,  43, 1, 1,  4, 1, 44, 44, 1};
const Cells kBoreroStraight{3, 6, 6, 3, 3, 3, 3, 6, 6, 3, 3, 3, 3, 6, 6, 3,
                            6, 6, 3, 6, 6, 3, 3, 3, 3, 3, 6, 6, 3, 3, 3, 6};

Cells GagakuTriplet() {
    Cells cells(kTripletCells, 6);
    // The straight strokes at 0, 8, 12 and 14 moved to a step of 32: 8 x 24 = 192 = 6 x 32 and 12
    // x 24 = 288 = 9 x 32. The last, at 336, has no exact place and goes to 11, at 352.
    for (int i : {0, 6, 9, 11})
        cells[static_cast<size_t>(i)] = 16;
    return cells;
}

struct FixedRhythm {
    // The two forms are independent: they may differ in step, in cell count and in whether they
    // exist at all.
    DrumCellList straight;
    DrumCellList triplet;
};

// Patterns with fixed cells; an empty list is a play written by a rule or a generator.
const std::map<int, FixedRhythm>& FixedRhythms() {
    // Built once and never changed afterwards, which keeps the returned pointers valid for the
    // rest of the program. Code 29 takes its triplet form from the start of the straight one with
    // a step of 16 instead of 24.
    static const std::map<int, FixedRhythm> rhythms{
        {1, {{48, Repeat({5, 1, 4, 1}, 8)}, {32, Repeat({5, 1, 1, 4, 1, 1}, 4)}}},
        {2, {{24, Repeat({5, 1, 1, 1, 4, 1, 1, 1}, 4)}, {32, {5, 1, 15, 4, 1, 15, 4, 1, 5,  5, 1, 15,
                                                              4, 1, 15, 4, 1, 15, 5, 1, 15, 4, 1, 15}}}},
        {3, {{24, Repeat({4, 4, 4, 4, 4, 6, 4, 6}, 4)}, {32, Repeat({4, 4, 4, 4, 4, 6}, 4)}}},
        {5,
         {{24, Join({{7, 6, 11, 12, 7, 6, 13, 8}, Repeat({7, 6, 11, 11, 12, 6, 13, 8}, 3)})},
          {32, Join({{7, 11, 12, 7, 13, 8}, Repeat({7, 11, 11, 12, 13, 8}, 3)})}}},
        {6,
         {{48, Repeat({14, 1, 4, 1, 11, 1, 4, 1, 5, 1, 4, 1, 11, 1, 4, 1}, 2)},
          {32, {14, 1, 1, 4, 1, 1, 11, 1, 1, 4, 1, 1, 5, 1, 1, 4, 1, 1, 11, 1, 1, 4, 1, 1}}}},
        {7,
         {{48, Repeat({12, 6, 11, 13, 11, 6, 10, 1, 11, 6, 4, 13, 4, 6, 4, 12}, 2)},
          {32, {12, 6, 1, 11, 13, 1, 11, 6, 1, 10, 1, 13, 12, 11, 1, 11, 13, 1, 11, 6, 1, 10, 1, 13}}}},
        {8,
         {{24, Join({{5, 6, 1, 1, 4, 6, 1, 5, 5, 15, 1, 15, 4, 1, 1, 1},
                     Repeat({5, 15, 1, 15, 4, 15, 1, 15}, 2)})},
          {32, {5, 6, 1, 4, 6, 5, 5, 15, 15, 4, 1, 1, 5, 15, 15, 4, 15, 15, 5, 15, 15, 4, 15, 15}}}},
        {9, {{24, Repeat({5, 1, 6, 1, 4, 1, 6, 1}, 4)}, {32, Repeat({5, 1, 1, 4, 1, 1}, 4)}}},
        {10,
         {{24, JapaneseStraight()},
          {32, Join({{18, 6, 17, 17, 6, 17, 18, 6, 17, 17, 6, 17}, Repeat({17, 6, 17}, 4)})}}},
        {13,
         {{24, {5, 1, 1, 1, 5, 1, 1, 1, 5, 1, 1, 15, 5, 1,  1, 1,
                5, 1, 1, 1, 5, 1, 1, 1, 5, 1, 1, 15, 4, 15, 1, 15}},
          {32, {5, 1, 1, 5, 1, 1, 5, 1, 15, 5, 1, 1, 5, 1, 1, 5, 1, 1, 5, 1, 15, 4, 1, 15}}}},
        {14, {{}, {32, {5, 1, 1, 5, 1, 1, 5, 1, 1, 4, 1, 1, 5, 1, 1, 5, 1, 1, 5, 1, 15, 4, 1, 15}}}},
        {16, {{}, {32, {5, 6, 6, 4, 6, 15, 6, 6, 5, 4, 6, 15, 22, 6, 6, 4, 6, 6, 22, 6, 6, 4, 15, 15}}}},
        {17,
         {{48, {5, 1, 1, 15, 5, 1, 1, 5, 5, 1, 1, 1, 5, 1, 1, 15,
                5, 1, 1, 15, 5, 1, 1, 5, 5, 1, 1, 1, 5, 1, 1, 15}},
          {32, Join({{5, 1, 1, 24}, Repeat({1}, 20)})}}},
        {19,
         {{}, {32, {33, 6, 1, 34, 6, 35, 33, 6, 36, 34, 6, 1, 33, 6, 1, 34, 6, 35, 33, 6, 36, 34, 6, 33}}}},
        {24, {{}, {32, kBossanovaTriplet}}},
        {25, {{}, {32, kBossanovaTriplet}}},
        {29,
         {{24, kBoreroStraight},
          {16, Cells(kBoreroStraight.begin(), kBoreroStraight.begin() + kTripletCells)}}},
        {30, {{}, {16, Repeat({51, 6, 3}, 8)}}},
        {31, {{}, {32, GagakuTriplet()}}},
    };
    return rhythms;
}

} // namespace

const DrumCellList* FixedDrumCells(int code, bool triplet) {
    auto found = FixedRhythms().find(code);
    // find is used because operator[] would add an entry for an unknown code and cannot be called
    // on a const map.
    if (found == FixedRhythms().end())
        return nullptr;
    const DrumCellList& list = triplet ? found->second.triplet : found->second.straight;
    // Code 14, for instance, has just a triplet list, so asking for its straight form gives null
    // although the code is known.
    return list.cells.empty() ? nullptr : &list;
}

} // namespace zep
