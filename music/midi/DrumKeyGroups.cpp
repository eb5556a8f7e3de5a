/*
 * Looks up fixed groups of drum keys by index. DrumKeyGroup returns a view into the constant
 * table, not a copy, and an empty span for an index outside 0 to 16.
 */
#include "music/midi/DrumKeyGroups.h"

#include <vector>

namespace zep {

namespace {
const std::array<std::vector<int>, kDrumKeyGroupCount> kGroups{{
    {35, 36},
    {38, 40},
    {41, 43, 45, 47, 48, 50},
    {42},
    {44, 46},
    {49, 51, 57, 52, 59, 55},
    {60, 61},
    {62, 63, 64},
    {67, 68},
    {71, 72},
    {78, 79},
    {73, 74},
    {65, 66},
    {37, 75, 76, 77},
    {39, 56, 53, 54, 58},
    {69, 70},
    {80, 81},
}};
} // namespace

std::span<const int> DrumKeyGroup(int group) {
    if (group < 0 || group >= kDrumKeyGroupCount)
        return {};
    return kGroups[static_cast<size_t>(group)];
}

} // namespace zep
