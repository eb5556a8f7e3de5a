#pragma once

#include "editors/common/ValueBoxPage.h"

#include <array>

namespace zep {

// The harmony and rhythm pages share one layout: three rows of a title and two value boxes, each
// box with its arrows, under three section bars. Boxes in row order, the titles at 0, 3 and 6.
inline constexpr int kDefinitionBoxes = 9;
std::array<ValueBox, kDefinitionBoxes>
DefinitionPageBoxes(const std::array<const char*, kDefinitionBoxes>& labels);
extern const std::array<SectionBarPlace, 3> DefinitionPageBars;

} // namespace zep
