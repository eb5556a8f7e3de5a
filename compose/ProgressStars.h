#pragma once

#include <string>

namespace zep {

// The stars the main panel's display shows while a tune is composed. The composer adds them from
// its thread; the panel reads the text when the display is told to redraw.

// One more star; past 20 the text starts again empty. Then the display redraws.
void AdvanceProgressStars();
// The same on every third call only (the first call adds one); the display redraws every time.
void AdvanceProgressStarsSlow();
std::string ProgressStarText();
void ClearProgressStars();

} // namespace zep
