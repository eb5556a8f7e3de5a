#pragma once

#include "music/theory/ChordCode.h"

#include <cstring>
#include <string_view>

namespace zep {

// Sixteen characters and a terminator: a four-letter tag (the chord it was made for, or "xxxx")
// and one weight digit per pitch class from C to B, "9" marking a scale tone.
struct ScaleString {
    char text[17] = {};

    ScaleString() = default;
    // Copies at most sixteen characters; the rest stays NUL.
    explicit ScaleString(std::string_view value) { Assign(value); }

    void Assign(std::string_view value) {
        std::memset(text, 0, sizeof text);
        std::memcpy(text, value.data(), std::min(value.size(), sizeof text - 1));
    }
    void SetTag(const ChordCode& code) { std::memcpy(text, code.letters, 4); }

    // The text up to its terminator, never beyond the array.
    std::string_view View() const { return std::string_view(text, strnlen(text, sizeof text)); }
    // The weight character of a pitch class (any note number is taken mod 12).
    char WeightChar(int note) const { return text[4 + ((note % 12) + 12) % 12]; }
    // 0..9; anything but a digit weighs 0.
    int Weight(int note) const {
        char c = WeightChar(note);
        return c >= '0' && c <= '9' ? c - '0' : 0;
    }
    bool IsScaleTone(int note) const { return WeightChar(note) == '9'; }
};
static_assert(sizeof(ScaleString) == 17);

inline constexpr std::string_view kCMajorScale = "xxxx909099090909";

// The scale of the song at hand: the seven most used pitch classes of the last recognised song, or
// C major after a reset. One thread at a time uses it, as recognition does.
extern ScaleString GlobalScaleString;

} // namespace zep
