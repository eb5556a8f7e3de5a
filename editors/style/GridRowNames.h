#pragma once

#include <cstdint>
#include <span>

namespace zep {

// What the rows of a grid part can be assigned to, by the value stored: the chord degrees in three
// octaves for the harmony parts and the bass, the General MIDI drums from note 35 for the drums.
std::span<const char* const> GridRowNames(int gridPart);
// The name of a stored value; "---" for a value the part's table has no row for.
const char* GridRowName(int gridPart, int32_t value);

} // namespace zep
