#pragma once

#include "style/StyleData.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zep {

// Style files of earlier versions of the program, told apart only by their length.
inline constexpr size_t kStyleFileBytes21724 = 21724;
inline constexpr size_t kStyleFileBytes21488 = 21488;
inline constexpr size_t kStyleFileBytes13104 = 13104;
inline constexpr size_t kStyleFileBytes8964 = 8964;
inline constexpr size_t kOldPatternTableBytes = 7936;

// Each converter moves the fields its layout holds from the file image into the style, as if the
// image were padded with zeros to the layout's length, fills what the layout lacks and stamps the
// current format version. Fields the layout does not hold keep what the style held.

// The current layout up to the part parameters, the melody's parameters in the reserved words.
void ReadStyleFile21724(StyleData& style, std::span<const uint8_t> file);
void ReadStyleFile21488(StyleData& style, std::span<const uint8_t> file);
// The 21,488-byte layout with the old pattern table in place of the grid.
void ReadStyleFile13104(StyleData& style, std::span<const uint8_t> file);
// The oldest layout; its own version number steers a few repairs.
void ReadStyleFile8964(StyleData& style, std::span<const uint8_t> file);

// Moves the old pattern table (two layers of four parts) into the grid; the other layers' blocks,
// the second layer's row assignments and nothing else of the grid are left alone.
void ConvertOldPartPatternTable(CustomPatternGrid& grid,
                                std::span<const uint8_t, kOldPatternTableBytes> oldTable);

} // namespace zep
