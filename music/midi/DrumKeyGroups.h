#pragma once

#include <array>
#include <span>

namespace zep {

inline constexpr int kDrumKeyGroupCount = 17;

// General MIDI drum keys that play one instrument family; a ringtone plays each family with one key.
std::span<const int> DrumKeyGroup(int group);

} // namespace zep
