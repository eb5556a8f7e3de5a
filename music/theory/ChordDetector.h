#pragma once

#include "music/common/NumberHelpers.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zep {

inline constexpr int kPitchClasses = 12;
inline constexpr int kMajorMode = 1;
inline constexpr int kMinorMode = 0;

// The last chord named, linking each window to the one before it; −1 for none. It lives for the
// whole run: recognition clears all but the bass at its first window.
struct PreviousChordMemory {
    int32_t prevBass = -1;
    int32_t prevRoot = -1;
    int32_t prevThird = -1;
    int32_t prevFifth = -1;
    int32_t prevSeventh = -1;
};
extern PreviousChordMemory PreviousChord;

// The evidence of one window of two beats: the sounding ticks of bass and chord notes per pitch
// class, and the name it gives.
struct ChordDetector {
    ChordDetector(int mode, int windowTicks);

    // Weights to 0 and no first bass.
    void Clear();
    // The carry from the window before becomes this window's evidence; the carry is emptied.
    void TakeCarry(ChordDetector& carry);
    // 1 when the tension v may stand on a chord with root r (pitch classes; the interval is one of
    // 1, 2, 3, 5, 6, 8, 9).
    int DegreeWeight(int root, int v) const;
    // The pitch classes, heaviest chord weight first.
    std::array<int, kPitchClasses> ChordOrder() const;
    // Names window `index` into the field (at most its size less one characters and a NUL) and
    // updates PreviousChord.
    void NameWindow(int index, std::span<char> field);

    std::array<uint32_t, kPitchClasses> bassWeight{};
    std::array<uint32_t, kPitchClasses> chordWeight{};
    int32_t firstBass = -1;
    int32_t bass = -1;
    int32_t mode = kMinorMode;
    int32_t windowTicks = 0;

private:
    void FindChord(int index, const std::array<int, kPitchClasses>& order, std::span<char> field);
};

// Puts the text into a name field, cut to leave room for its NUL, and clears the rest of the field.
void PutNameField(std::span<char> field, std::string_view text);

// Adds without wrapping.
inline void AddWeight(uint32_t& weight, int64_t ticks) {
    uint64_t sum = static_cast<uint64_t>(weight) + static_cast<uint64_t>(ticks > 0 ? ticks : 0);
    weight = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

} // namespace zep
